/*
 * Lets the user pick a history entry and mixes its attributes, group by group, with the new-note
 * defaults. The constructor builds the controls first and then has FormCreate read the history
 * into them. Choosing an entry applies all groups to the preview; after that each check box
 * reapplies its own group from the entry or from the defaults. The preview thus holds the current
 * mix, and OK stores the outcome in a hidden label, the preview's text and the chosen index, from
 * which Result answers once the dialog has closed.
 */
#include "dialogs/log_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/captions.h"
#include "core/program_paths.h"
#include "dialogs/dialog_font.h"
#include "dialogs/log_preview.h"
#include "dialogs/log_select.h"
#include "note_rules/editor_text.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/help_context.h"
#include "platform/note_looks.h"
#include "platform/screen.h"
#include "platform/std_strings.h"
#include "settings/ini_file.h"
#include "settings/settings_readers.h"
#include "settings/settings_source.h"
#include "settings/settings_values.h"

namespace {

// Shared by the dialog's help context and its help button, so both name the same topic.
constexpr int kHelpContext = 120;

// Starts ticked but disabled, as there is nothing to choose from before an entry is selected. The
// tick is set before any handler is connected, so it triggers none.
QCheckBox* OptionBox(QWidget* parent, const char* name, const char* caption, int top,
                     int width = 97) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(8, top, width, 17);
    box->setChecked(true);
    box->setEnabled(false);
    return box;
}

// Push buttons in a QDialog are auto-default unless told otherwise; with that off, Enter does not
// press one just because it has the focus.
QPushButton* Button(QWidget* parent, const char* name, const char* caption, int left) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, 212, 73, 25);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TLogHolder::TLogHolder(QWidget* parent, const char* name) : QLabel(parent) {
    setObjectName(QString::fromLatin1(name));
    hide();
}

TfrmLog::TfrmLog(QWidget* owner, SettingsSource& settings)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      settings_(settings) {
    BuildForm();
    FormCreate();
}

void TfrmLog::BuildForm() {
    setObjectName(QStringLiteral("frmLog"));
    SetHelpContext(this, kHelpContext);
    setWindowTitle(QString::fromUtf8(captions::kApplication) + QStringLiteral(" 履歴選択"));
    setFont(DialogFont());
    setFixedSize(463, 246);
    // Needs the fixed size set just above, as width() and height() enter the sum.
    move((Screen::instance().Width() - width()) / 2, (Screen::instance().Height() - height()) / 2);

    lblLog_Select = new QLabel(QStringLiteral("履歴"), this);
    lblLog_Select->setObjectName(QStringLiteral("lblLog_Select"));
    lblLog_Select->setGeometry(12, 16, 26, 13);

    cmbLog_Select = new TLogSelect(this);
    cmbLog_Select->setGeometry(44, 12, 273, 21);
    // The activated signal comes from the user's choice only, so filling the list in FormCreate
    // does not select an entry.
    connect(cmbLog_Select, &QComboBox::activated, this, &TfrmLog::cmbLog_SelectChange);
    // A screen reader names the list by its label.
    lblLog_Select->setBuddy(cmbLog_Select);

    pnlLog_Sample = new QLabel(QStringLiteral("履歴はありません"), this);
    pnlLog_Sample->setObjectName(QStringLiteral("pnlLog_Sample"));
    pnlLog_Sample->setGeometry(12, 40, 305, 161);
    pnlLog_Sample->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlLog_Sample->setAlignment(Qt::AlignCenter);
    pnlLog_Preview = new TLogPreview(pnlLog_Sample, settings_);

    gbxLog_Setup = new QGroupBox(QStringLiteral("設定"), this);
    gbxLog_Setup->setObjectName(QStringLiteral("gbxLog_Setup"));
    gbxLog_Setup->setGeometry(328, 8, 125, 193);
    cbxLog_Text = OptionBox(gbxLog_Setup, "cbxLog_Text", "メモの内容", 20);
    cbxLog_Size = OptionBox(gbxLog_Setup, "cbxLog_Size", "メモの大きさ", 44);
    cbxLog_Color = OptionBox(gbxLog_Setup, "cbxLog_Color", "メモの色", 68);
    cbxLog_FontName = OptionBox(gbxLog_Setup, "cbxLog_FontName", "フォント", 92);
    cbxLog_FontStyle = OptionBox(gbxLog_Setup, "cbxLog_FontStyle", "フォントの属性", 116, 113);
    cbxLog_Image = OptionBox(gbxLog_Setup, "cbxLog_Image", "イメージ", 140);
    cbxLog_All = OptionBox(gbxLog_Setup, "cbxLog_All", "全て選択", 164);
    // A box runs its handler only when its state really changes, also when set by the program.
    connect(cbxLog_Text, &QCheckBox::toggled, this, &TfrmLog::cbxLog_TextClick);
    connect(cbxLog_Size, &QCheckBox::toggled, this, &TfrmLog::cbxLog_SizeClick);
    connect(cbxLog_Color, &QCheckBox::toggled, this, &TfrmLog::cbxLog_ColorClick);
    connect(cbxLog_FontName, &QCheckBox::toggled, this, &TfrmLog::cbxLog_FontNameClick);
    connect(cbxLog_FontStyle, &QCheckBox::toggled, this, &TfrmLog::cbxLog_FontStyleClick);
    connect(cbxLog_Image, &QCheckBox::toggled, this, &TfrmLog::cbxLog_ImageClick);
    connect(cbxLog_All, &QCheckBox::toggled, this, &TfrmLog::cbxLog_AllClick);

    btnLog_OK = Button(this, "btnLog_OK", "ＯＫ", 220);
    btnLog_OK->setEnabled(false);
    btnLog_Cancel = Button(this, "btnLog_Cancel", "ｷｬﾝｾﾙ", 300);
    btnHelp = Button(this, "btnHelp", "ヘルプ", 380);
    connect(btnLog_OK, &QPushButton::clicked, this, &TfrmLog::btnLog_OKClick);
    connect(btnLog_Cancel, &QPushButton::clicked, this, &TfrmLog::btnLog_CancelClick);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmLog::btnHelpClick);

    lblLog_IniValue = new TLogHolder(this, "lblLog_IniValue");
    lblLog_Work = new TLogHolder(this, "lblLog_Work");
}

// With no history file the dialog stays as BuildForm left it: the "no history" text, an empty
// list, and OK and the boxes disabled.
void TfrmLog::FormCreate() {
    const IniFile& settings = settings_.File();
    const std::string path = HistoryFilePath(settings, ProgramFilesBase());
    HistoryContents history = ReadHistory(path);
    if (history.outcome == LoadOutcome::kMissing) {
        return;
    }
    // The defaults must be in place before the first selection, because SourceOf falls back on
    // them for an unticked box.
    lblLog_IniValue->SetAttributes(AttributesOf(ReadNewNoteDefaults(settings)));
    pnlLog_Sample->setText(QStringLiteral("履歴は選択されていません"));
    entries_ = std::move(history.entries);
    QStringList captions;
    captions.reserve(static_cast<qsizetype>(entries_.size()));
    // Captions keep the order of entries_, so a position in the list is also an index into the
    // vector.
    for (const HistoryEntry& entry : entries_) {
        captions.append(FromStd(entry.caption));
    }
    cmbLog_Select->SetCaptions(captions);
    if (!history.error.empty()) {
        // The entries read before the fault stay selectable.
        Application::instance().ShowError(FromStd(history.error), parentWidget());
    }
}

// Turns "nothing selected" and an index past the entries alike into -1, the one value callers test
// for.
int TfrmLog::Selected() const {
    const int k = cmbLog_Select->currentIndex();
    return k >= 0 && k < static_cast<int>(entries_.size()) ? k : -1;
}

// With the box ticked an entry must be selected: -1 cast to size_t would index far outside
// entries_. The handlers therefore check Selected() before they get here.
NoteAttributes TfrmLog::SourceOf(const QCheckBox* box) const {
    return box->isChecked() ? AttributesOf(entries_[static_cast<std::size_t>(Selected())])
                            : lblLog_IniValue->Attributes();
}

void TfrmLog::ApplyGroup(AttributeGroup group, const QCheckBox* box) {
    pnlLog_Preview->ApplyGroup(group, SourceOf(box));
}

void TfrmLog::ApplySize() {
    ApplyGroup(AttributeGroup::kSize, cbxLog_Size);
    // Read after ApplyGroup, so the widget takes the size just applied and not the previous one.
    const NoteAttributes& a = pnlLog_Preview->Attributes();
    pnlLog_Preview->resize(a.width, a.height);
    pnlLog_Preview->Centre();
}

// Takes over the path first and then loads the file it names. An empty path ends without a
// message; an overlong or unreadable one is reported and then forgotten.
void TfrmLog::ApplyPicture() {
    ApplyGroup(AttributeGroup::kPicture, cbxLog_Image);
    const std::string& path = pnlLog_Preview->Attributes().picturePath;
    if (path.empty()) {
        return;
    }
    // A longer path is refused unread: a damaged record can hold megabytes of one.
    if (!IsHistoryPicturePathTooLong(path)) {
        if (std::optional<QImage> picture = ReadPicture(FromStd(path))) {
            pnlLog_Preview->SetPicture(std::move(*picture));
            return;
        }
    }
    Application::instance().MessageBox(
        FromStd(QuotedHistoryPicturePath(path)) + QStringLiteral("がオープンできませんでした"),
        QString::fromUtf8(captions::kApplication), MB_OK | MB_ICONINFORMATION, this);
    // Cleared for the rest of the dialog's life, so each source warns once.
    if (cbxLog_Image->isChecked()) {
        // Changes only the copy in memory; the history file is left alone.
        entries_[static_cast<std::size_t>(Selected())].picturePath.clear();
    } else {
        // The holder hands out a const reference, so its set is copied, changed and stored back.
        NoteAttributes defaults = lblLog_IniValue->Attributes();
        defaults.picturePath.clear();
        lblLog_IniValue->SetAttributes(defaults);
    }
    // OK reads the attributes from the preview, so the failed path has to go from there as well as
    // from its source.
    pnlLog_Preview->ClearPicturePath();
}

// OK follows the boxes, so the dialog cannot be accepted before an entry has been selected.
void TfrmLog::SetChoicesEnabled(bool enabled) {
    for (QCheckBox* box : {cbxLog_Text, cbxLog_Size, cbxLog_Color, cbxLog_FontName,
                           cbxLog_FontStyle, cbxLog_Image, cbxLog_All}) {
        box->setEnabled(enabled);
    }
    btnLog_OK->setEnabled(enabled);
}

// Rebuilds the whole preview for the new entry. The boxes keep their ticks from one entry to the
// next, so a group that was set to the defaults stays with them.
void TfrmLog::cmbLog_SelectChange() {
    const int k = Selected();
    if (k < 0) {
        return;
    }
    pnlLog_Sample->setText(QString());
    ApplySize();
    pnlLog_Preview->SetText(FromStd(EditorTextOf(entries_[static_cast<std::size_t>(k)].text)));
    ApplyGroup(AttributeGroup::kColor, cbxLog_Color);
    ApplyGroup(AttributeGroup::kFontName, cbxLog_FontName);
    ApplyGroup(AttributeGroup::kFontStyle, cbxLog_FontStyle);
    // Called once after both font groups are in, so the preview does not work with the new name
    // and the old style.
    pnlLog_Preview->FontChanged();
    ApplyPicture();
    SetChoicesEnabled(true);
    pnlLog_Preview->SetTextShown(cbxLog_Text->isChecked());
    pnlLog_Preview->show();
    pnlLog_Preview->update();
}

// Needs no selected entry, unlike the other boxes: it only shows or hides text the preview already
// holds.
void TfrmLog::cbxLog_TextClick() {
    pnlLog_Preview->SetTextShown(cbxLog_Text->isChecked());
    pnlLog_Preview->update();
}

void TfrmLog::cbxLog_SizeClick() {
    if (Selected() >= 0) {
        ApplySize();
    }
}

void TfrmLog::cbxLog_ColorClick() {
    if (Selected() >= 0) {
        ApplyGroup(AttributeGroup::kColor, cbxLog_Color);
        pnlLog_Preview->update();
    }
}

void TfrmLog::cbxLog_FontNameClick() {
    if (Selected() >= 0) {
        ApplyGroup(AttributeGroup::kFontName, cbxLog_FontName);
        pnlLog_Preview->FontChanged();
        pnlLog_Preview->update();
    }
}

void TfrmLog::cbxLog_FontStyleClick() {
    if (Selected() >= 0) {
        ApplyGroup(AttributeGroup::kFontStyle, cbxLog_FontStyle);
        pnlLog_Preview->FontChanged();
        pnlLog_Preview->update();
    }
}

void TfrmLog::cbxLog_ImageClick() {
    if (Selected() >= 0) {
        ApplyPicture();
        pnlLog_Preview->update();
    }
}

// Works through the single boxes: setChecked emits toggled only on a change, so if just the colour
// box differs, only cbxLog_ColorClick runs. The link is one-way, and changing a single box leaves
// this one as it is.
void TfrmLog::cbxLog_AllClick() {
    const bool all = cbxLog_All->isChecked();
    for (QCheckBox* box : {cbxLog_Text, cbxLog_Size, cbxLog_Color, cbxLog_FontName,
                           cbxLog_FontStyle, cbxLog_Image}) {
        box->setChecked(all);
    }
}

// Everything Result reads later is stored before accept() closes the dialog. The final text goes
// back into the preview because Result fetches it from there.
void TfrmLog::btnLog_OKClick() {
    const RestoreResult result =
        RestoreResultOf(Selected(), pnlLog_Preview->Attributes(), cbxLog_Image->isChecked(),
                        cbxLog_Text->isChecked(), ToStd(pnlLog_Preview->Text()));
    lblLog_Work->SetAttributes(result.attributes);
    pnlLog_Preview->SetText(FromStd(result.text));
    chosenEntry_ = result.index;
    accept();
}

// Closing by Escape goes to reject() without passing here; chosenEntry_ then still has its initial
// -1, so both ways end alike.
void TfrmLog::btnLog_CancelClick() {
    chosenEntry_ = -1;
    reject();
}

void TfrmLog::btnHelpClick() {
    Application::instance().HelpContext(kHelpContext);
}

// Reads the dialog's own widgets, so the caller must ask before destroying the dialog.
RestoreResult TfrmLog::Result() const {
    if (chosenEntry_ < 0) {
        return {};
    }
    return {chosenEntry_, lblLog_Work->Attributes(), ToStd(pnlLog_Preview->Text())};
}
