// The settings dialog's form: its controls with their names, captions, places and first states.
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <initializer_list>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "dialogs/dialog_font.h"
#include "dialogs/env_preview.h"
#include "dialogs/env_window.h"
#include "platform/help_context.h"
#include "settings/dialog_choices.h"

namespace {

// Takes a control just created, gives it its name, place and font, and returns it with its own
// type, so that a caller can create and store it in one expression. The place is relative to the
// parent, not to the dialog.
template <class T>
T* Place(T* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    // Set on each control: the style sheet of the group frames would not hand it down.
    control->setFont(DialogFont());
    return control;
}

// The parent passed to the constructor owns the group and deletes it. Controls put into the group
// count their places from its corner, so moving the group moves them all.
QGroupBox* Group(QWidget* parent, const char* name, const char* caption, int left, int top,
                 int width, int height) {
    return Place(new QGroupBox(QString::fromUtf8(caption), parent), name, left, top, width, height);
}

// A check box or a radio button, ticked or not.
template <class Box>
Box* Tickable(QWidget* parent, const char* name, const char* caption, int left, int top, int width,
              int height, bool ticked) {
    auto* box = Place(new Box(QString::fromUtf8(caption), parent), name, left, top, width, height);
    box->setChecked(ticked);
    return box;
}
constexpr auto Check = &Tickable<QCheckBox>;
constexpr auto Radio = &Tickable<QRadioButton>;

QPushButton* Button(QWidget* parent, const char* name, const char* caption, int left, int top,
                    int width, int height) {
    auto* button =
        Place(new QPushButton(QString::fromUtf8(caption), parent), name, left, top, width, height);
    // No button is the default one: Return in an edit presses nothing.
    button->setAutoDefault(false);
    return button;
}

// A file's group on the file page: the default path or one chosen, the path with its browse
// button, and the backup box. kind names its controls, as "Dat" names gbxEnv_Dat.
using PathGroup =
    std::tuple<QGroupBox*, QRadioButton*, QRadioButton*, QLineEdit*, QPushButton*, QCheckBox*>;
PathGroup FileGroup(QWidget* page, const std::string& kind, const char* caption, int top,
                    int defaultWidth, int backUpWidth) {
    const auto name = [&kind](const char* prefix, const char* suffix = "") {
        return prefix + kind + suffix;
    };
    auto* group = Group(page, name("gbxEnv_").c_str(), caption, 12, top, 385, 101);
    return {group,
            Radio(group, name("rbtnEnv_", "Default").c_str(), "指定しない(デフォルト設定)", 12, 20,
                  defaultWidth, 17, true),
            Radio(group, name("rbtnEnv_", "Custom").c_str(), "指定する", 12, 44, 69, 17, false),
            Place(new QLineEdit(group), name("edtEnv_").c_str(), 84, 43, 205, 20),
            Button(group, name("btnEnv_").c_str(), "参照...", 300, 40, 73, 25),
            Check(group, name("cbxEnv_", "BackUp").c_str(), "バックアップファイルを作成する", 13,
                  72, backUpWidth, 17, false)};
}

// A drag's group on the style page: its three styles, fill, frame and frame with Shift, the first
// selected. kind names its controls, as "Move" names gbxEnv_StyleMove.
using StyleGroup = std::tuple<QGroupBox*, QRadioButton*, QRadioButton*, QRadioButton*>;
StyleGroup DragStyleGroup(QWidget* page, const std::string& kind, const char* caption, int top,
                          const char* const (&styles)[3]) {
    const auto name = [&kind](const char* prefix, const char* suffix = "") {
        return prefix + kind + suffix;
    };
    auto* group = Group(page, name("gbxEnv_Style").c_str(), caption, 12, top, 389, 81);
    return {group,
            Radio(group, name("rbtnEnv_Style", "Fill").c_str(), styles[0], 12, 16, 357, 17, true),
            Radio(group, name("rbtnEnv_Style", "Frame").c_str(), styles[1], 12, 36, 353, 17, false),
            Radio(group, name("rbtnEnv_Style", "Boss").c_str(), styles[2], 12, 56, 357, 17, false)};
}

// Keeps the boxes added below a page's last designed group centred in the strip between that
// group and the page's bottom edge, whatever height the tab bar leaves the page.
class BottomStrip : public QObject {
  public:
    BottomStrip(QWidget* page, const QWidget* above, std::initializer_list<QWidget*> boxes)
        : QObject(page), above_(above), boxes_(boxes) {
        page->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            const int top = above_->geometry().bottom() + 1;
            const int height = static_cast<QWidget*>(watched)->height();
            for (QWidget* box : boxes_) {
                box->move(box->x(), top + (height - top - box->height()) / 2);
            }
        }
        return false;
    }

  private:
    const QWidget* above_;
    std::vector<QWidget*> boxes_;
};

// Help asked for on a control opens the topic of its page.
void SetPageHelpContext(QWidget* page, int context) {
    // The search goes down through the group boxes but leaves out the page itself, and it finds
    // only controls that exist by now.
    for (QWidget* control : page->findChildren<QWidget*>()) {
        SetHelpContext(control, context);
    }
}

}  // namespace

void TfrmEnv::BuildForm() {
    setObjectName(QStringLiteral("frmEnv"));
    setWindowTitle(QStringLiteral("ペタリコ for Windows 環境設定"));
    // A fixed dialog frame without system menu or close box: only OK and Cancel close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(DialogFont());
    setFixedSize(439, 358);
    // Group titles sit on the frame line, so the designed first rows fall inside the frames.
    setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 7px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 7px; padding: 0px 2px; }"
        // Low tabs, so that the pages hold the designed groups and a strip below the last one.
        "QTabBar::tab { height: 15px; padding: 0px 8px; margin-right: 1px;"
        " border: 1px solid palette(mid); border-bottom: none; border-top-left-radius: 3px;"
        " border-top-right-radius: 3px; background: palette(button); }"
        "QTabBar::tab:selected { background: palette(window); }"
        "QTabBar::tab:!selected { margin-top: 2px; height: 13px; }"));

    tnbEnv = Place(new QTabWidget(this), "tnbEnv", 8, 8, 421, 313);
    const char* const pages[] = {"ファイル", "新規メモ", "操作", "動作"};
    QWidget* pageWidgets[4];
    for (int i = 0; i < 4; ++i) {
        pageWidgets[i] = new QWidget;
        pageWidgets[i]->setObjectName(QStringLiteral("tnbEnv_Page%1").arg(i + 1));
        tnbEnv->addTab(pageWidgets[i], QString::fromUtf8(pages[i]));
    }
    BuildFilePage(pageWidgets[0]);
    BuildMemoPage(pageWidgets[1]);
    BuildStylePage(pageWidgets[2]);
    BuildActionPage(pageWidgets[3]);
    for (int i = 0; i < 4; ++i) {
        SetPageHelpContext(pageWidgets[i], SettingsPageHelpContext(i));
    }
    SetHelpContext(pnlEnv_Preview, SettingsPageHelpContext(0));

    btnEnv_OK = Button(this, "btnEnv_OK", "ＯＫ", 192, 324, 73, 25);
    btnEnv_Cancel = Button(this, "btnEnv_Cancel", "ｷｬﾝｾﾙ", 272, 324, 73, 25);
    btnEnv_Help = Button(this, "btnEnv_Help", "ヘルプ", 352, 324, 73, 25);
    for (QWidget* control :
         {static_cast<QWidget*>(tnbEnv), static_cast<QWidget*>(btnEnv_OK),
          static_cast<QWidget*>(btnEnv_Cancel), static_cast<QWidget*>(btnEnv_Help)}) {
        SetHelpContext(control, SettingsPageHelpContext(0));
    }
}

void TfrmEnv::BuildFilePage(QWidget* page) {
    std::tie(gbxEnv_Dat, rbtnEnv_DatDefault, rbtnEnv_DatCustom, edtEnv_Dat, btnEnv_Dat,
             cbxEnv_DatBackUp) = FileGroup(page, "Dat", "データファイルの設定", 16, 193, 216);
    std::tie(gbxEnv_Log, rbtnEnv_LogDefault, rbtnEnv_LogCustom, edtEnv_Log, btnEnv_Log,
             cbxEnv_LogBackUp) = FileGroup(page, "Log", "履歴ファイルの設定", 124, 201, 224);

    ShowPathMode(edtEnv_Dat, btnEnv_Dat, false);
    ShowPathMode(edtEnv_Log, btnEnv_Log, false);
}

// Lays out the settings for new notes: the choice between default and custom, a sunken panel
// holding the preview, and a column of buttons to its right.
void TfrmEnv::BuildMemoPage(QWidget* page) {
    gbxEnv_Memo = Group(page, "gbxEnv_Memo", "新規作成メモの設定", 12, 12, 389, 257);
    rbtnEnv_MemoDefault = Radio(gbxEnv_Memo, "rbtnEnv_MemoDefault", "指定しない(デフォルト設定)",
                                12, 20, 193, 17, true);
    rbtnEnv_MemoCustom =
        Radio(gbxEnv_Memo, "rbtnEnv_MemoCustom", "指定する", 12, 40, 69, 17, false);
    // The panel ends at 14 + 279 = 293, just before the buttons that start at 300.
    pnlEnv_Memo = Place(new QFrame(gbxEnv_Memo), "pnlEnv_Memo", 14, 68, 279, 173);
    pnlEnv_Memo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The function reads the check box anew on each call. cbxEnv_StyleColor is made later, by
    // BuildActionPage, so nothing may call it before that page is built.
    pnlEnv_Preview =
        new TEnvPreview(pnlEnv_Memo, [this] { return cbxEnv_StyleColor->isChecked(); });
    // Placed directly and not through Place, so no object name or dialog font is set here. The
    // place counts from the panel's corner: 160 + 109 = 269 stays inside its width of 279.
    pnlEnv_Preview->setGeometry(160, 12, 109, 93);
    btnEnv_MemoColor = Button(gbxEnv_Memo, "btnEnv_MemoColor", "メモの色...", 300, 76, 81, 25);
    btnEnv_MemoFont = Button(gbxEnv_Memo, "btnEnv_MemoFont", "フォント...", 300, 112, 81, 25);
    btnEnv_MemoImage = Button(gbxEnv_Memo, "btnEnv_MemoImage", "イメージ...", 300, 148, 81, 25);
    // Matches rbtnEnv_MemoDefault, which starts selected, and comes last so that the panel and the
    // buttons exist.
    SetMemoControlsEnabled(false);
}

void TfrmEnv::BuildStylePage(QWidget* page) {
    gbxEnv_StyleDrop = Group(page, "gbxEnv_StyleDrop", "ドラッグ＆ドロップの設定", 12, 16, 389, 61);
    cbxEnv_StyleDropText =
        Check(gbxEnv_StyleDrop, "cbxEnv_StyleDropText",
              "テキストファイルのドラッグ＆ドロップを許可する", 12, 16, 333, 17, true);
    cbxEnv_StyleDropImage =
        Check(gbxEnv_StyleDrop, "cbxEnv_StyleDropImage",
              "イメージファイルのドラッグ＆ドロップを許可する", 12, 36, 317, 17, true);

    std::tie(gbxEnv_StyleMove, rbtnEnv_StyleMoveFill, rbtnEnv_StyleMoveFrame,
             rbtnEnv_StyleMoveBoss) =
        DragStyleGroup(page, "Move", "メモの移動方法の設定", 88,
                       {"メモ内容を表示した状態でのみ移動する", "メモのフレーム表示でのみ移動する",
                        "Shiftキーを押したときにフレーム表示で移動する"});
    std::tie(gbxEnv_StyleResize, rbtnEnv_StyleResizeFill, rbtnEnv_StyleResizeFrame,
             rbtnEnv_StyleResizeBoss) =
        DragStyleGroup(
            page, "Resize", "メモのリサイズ方法の設定", 180,
            {"メモ内容を表示した状態でのみリサイズする", "メモのフレーム表示でのみリサイズする",
             "Shiftキーを押したときにフレーム表示でリサイズする"});

    // In the strip below the resize group, so every designed control keeps its place.
    cbxEnv_TrayIcon =
        Check(page, "cbxEnv_TrayIcon", "トレイにアイコンを表示", 24, 262, 165, 17, true);
    cbxEnv_AllWorkspaces =
        Check(page, "cbxEnv_AllWorkspaces", "全ワークスペースに表示", 204, 262, 165, 17, false);
    new BottomStrip(page, gbxEnv_StyleResize, {cbxEnv_TrayIcon, cbxEnv_AllWorkspaces});
}

void TfrmEnv::BuildActionPage(QWidget* page) {
    gbxEnv_Splash = Group(page, "gbxEnv_Splash", "バージョン情報の設定", 12, 8, 389, 41);
    cbxEnv_Set_Splash = Check(gbxEnv_Splash, "cbxEnv_Set_Splash",
                              "起動時にバージョン情報を表示する", 12, 16, 333, 17, true);

    pnlEnv_StyleColor = Group(page, "pnlEnv_StyleColor", "メモの設定", 12, 56, 389, 61);
    cbxEnv_StyleColor = Check(pnlEnv_StyleColor, "cbxEnv_StyleColor",
                              "フレームにグラデーションを付ける", 12, 16, 261, 17, true);
    cbxEnv_AutoDisp = Check(pnlEnv_StyleColor, "cbxEnv_AutoDisp",
                            "フォーカスを失ったら自動的に貼り付ける", 12, 36, 345, 17, false);

    gbxEnv_PopUp = Group(page, "gbxEnv_PopUp", "メニューの設定", 12, 124, 389, 41);
    cbxEnv_JtoE = Check(gbxEnv_PopUp, "cbxEnv_JtoE", "英語表示にする", 12, 16, 113, 17, false);
    cbxEnv_ShortCut =
        Check(gbxEnv_PopUp, "cbxEnv_ShortCut", "ショートカットを使う", 204, 16, 177, 17, false);

    gbxEnv_Lock = Group(page, "gbxEnv_Lock", "ロックの設定", 12, 172, 389, 101);
    // Two columns of four: the left one at 12, the right one at 204, rows 20 pixels apart.
    struct LockBox {
        QCheckBox* TfrmEnv::*box;
        const char* name;
        const char* caption;
        int width;
        bool ticked;
    };
    static constexpr LockBox kLockBoxes[] = {
        {&TfrmEnv::cbxEnv_LockDrag, "cbxEnv_LockDrag", "移動をロックする", 125, true},
        {&TfrmEnv::cbxEnv_LockResize, "cbxEnv_LockResize", "リサイズをロックする", 153, true},
        {&TfrmEnv::cbxEnv_LockEdit, "cbxEnv_LockEdit", "編集をロックする", 125, false},
        {&TfrmEnv::cbxEnv_LockDelete, "cbxEnv_LockDelete", "はがすをロックする", 141, false},
        {&TfrmEnv::cbxEnv_LockFont, "cbxEnv_LockFont", "フォントをロックする", 149, false},
        {&TfrmEnv::cbxEnv_LockColor, "cbxEnv_LockColor", "色をロックする", 149, false},
        {&TfrmEnv::cbxEnv_LockImage, "cbxEnv_LockImage", "イメージをロックする", 153, false},
        {&TfrmEnv::cbxEnv_LockBring, "cbxEnv_LockBring", "前面表示をロックする", 149, false},
    };
    for (int i = 0; i < static_cast<int>(std::size(kLockBoxes)); ++i) {
        const LockBox& lock = kLockBoxes[i];
        this->*lock.box = Check(gbxEnv_Lock, lock.name, lock.caption, i < 4 ? 12 : 204,
                                16 + 20 * (i % 4), lock.width, 17, lock.ticked);
    }
    // In the strip below the lock group, so every designed control keeps its place.
    cbxEnv_AutoStart =
        Check(page, "cbxEnv_AutoStart", "ログイン時に起動する", 24, 274, 161, 17, false);
    new BottomStrip(page, gbxEnv_Lock, {cbxEnv_AutoStart});
}
