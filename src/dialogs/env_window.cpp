/*
 * Runs the settings dialog from filling to saving. The constructor builds the form, connects the
 * handlers and fills the controls from the ini file; Values() later collects the controls into one
 * SettingsValues, which OK writes. The radio buttons' handlers run for the program's own
 * selections as well as for clicks, so the order of steps while filling matters, and filling_
 * marks that time. The look of new notes is held by the preview, which the colour, font and image
 * buttons change. The login entry is kept apart from the ini file and is changed only after the
 * settings have been written.
 */
#include "dialogs/env_window.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <initializer_list>
#include <variant>

#include "core/autostart.h"
#include "core/environment.h"
#include "core/file_access.h"
#include "core/file_names.h"
#include "core/program_paths.h"
#include "dialogs/env_preview.h"
#include "note_rules/drag_arithmetic.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/help_context.h"
#include "platform/note_looks.h"
#include "platform/screen.h"
#include "platform/std_strings.h"
#include "settings/dialog_choices.h"
#include "settings/ini_file.h"
#include "settings/settings_keys.h"
#include "settings/settings_readers.h"
#include "settings/settings_source.h"
#include "settings/settings_values.h"
#include "settings/settings_writer.h"

namespace keys = settings_keys;

namespace {

// In hexadecimal the two greys are C0C0C0 and 808080: the three colour bytes are equal, so their
// order does not matter.
constexpr ColorValue kSilver = 12632256;
constexpr ColorValue kGrey = 8421504;
constexpr ColorValue kWhite = 0xFFFFFF;
constexpr ColorValue kBlack = 0;

QString DefaultPath(std::string_view ext) {
    return FromStd(ChangeFileExt(ProgramFilesBase(), ext));
}

// A radio button selected by the program runs its handler as a click would; one already
// selected runs nothing.
void Select(QRadioButton* button) {
    button->setChecked(true);
}

// Clears exclusive buttons, which a click alone never can.
void ClearAll(std::initializer_list<QRadioButton*> buttons) {
    for (QRadioButton* button : buttons) {
        // Qt keeps the checked button of an exclusive group checked, so exclusivity is lifted for
        // the change and then put back.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

// Styles 1 to 3 map to the array's places 0 to 2, so 2 selects the frame button. Any other number,
// such as 0 or 4, leaves all three clear; the clearing comes first because the form is built with
// the fill button selected.
void SelectStyle(std::int32_t style, QRadioButton* fill, QRadioButton* frame, QRadioButton* boss) {
    ClearAll({fill, frame, boss});
    QRadioButton* const buttons[] = {fill, frame, boss};
    if (style >= 1 && style <= 3) {
        Select(buttons[style - 1]);
    }
}

std::string AutostartEntry() {
    return AutostartEntryPath(Environment("XDG_CONFIG_HOME"), HomeFolder());
}

}  // namespace

// The order is fixed: ConnectHandlers needs the controls that BuildForm makes, and FormCreate
// counts on connected handlers, since selecting a "custom" button is what enables the controls
// beside it.
TfrmEnv::TfrmEnv(QWidget* owner, SettingsSource& settings) : QDialog(owner), settings_(settings) {
    BuildForm();
    ConnectHandlers();
    FormCreate();
    tnbEnv->setCurrentIndex(0);
}

TfrmEnv::~TfrmEnv() = default;

void TfrmEnv::ConnectHandlers() {
    const auto onSelected = [this](QRadioButton* button, void (TfrmEnv::*handler)()) {
        // toggled also fires for the button that loses the selection, so only the one now selected
        // runs its handler. Unlike clicked, it fires when the program changes the button too.
        connect(button, &QRadioButton::toggled, this, [this, handler](bool selected) {
            if (selected) {
                (this->*handler)();
            }
        });
    };
    onSelected(rbtnEnv_DatDefault, &TfrmEnv::rbtnEnv_DatDefaultClick);
    onSelected(rbtnEnv_DatCustom, &TfrmEnv::rbtnEnv_DatCustomClick);
    onSelected(rbtnEnv_LogDefault, &TfrmEnv::rbtnEnv_LogDefaultClick);
    onSelected(rbtnEnv_LogCustom, &TfrmEnv::rbtnEnv_LogCustomClick);
    onSelected(rbtnEnv_MemoDefault, &TfrmEnv::rbtnEnv_MemoDefaultClick);
    onSelected(rbtnEnv_MemoCustom, &TfrmEnv::rbtnEnv_MemoCustomClick);

    connect(btnEnv_Dat, &QPushButton::clicked, this, &TfrmEnv::btnEnv_DatClick);
    connect(btnEnv_Log, &QPushButton::clicked, this, &TfrmEnv::btnEnv_LogClick);
    connect(btnEnv_MemoColor, &QPushButton::clicked, this, &TfrmEnv::btnEnv_MemoColorClick);
    connect(btnEnv_MemoFont, &QPushButton::clicked, this, &TfrmEnv::btnEnv_MemoFontClick);
    connect(btnEnv_MemoImage, &QPushButton::clicked, this, &TfrmEnv::btnEnv_MemoImageClick);
    connect(tnbEnv, &QTabWidget::currentChanged, this, &TfrmEnv::tnbEnvClick);
    connect(btnEnv_OK, &QPushButton::clicked, this, &TfrmEnv::btnEnv_OKClick);
    connect(btnEnv_Cancel, &QPushButton::clicked, this, &TfrmEnv::btnEnv_CancelClick);
    connect(btnEnv_Help, &QPushButton::clicked, this, &TfrmEnv::btnEnv_HelpClick);
}

void TfrmEnv::FormCreate() {
    filling_ = true;
    pictureReported_ = false;
    const IniFile& ini = settings_.File();
    const SettingsValues v = ReadSettingsValues(ini, ProgramFilesBase());

    for (const SettingsRow& row : DialogSettings()) {
        if (QCheckBox* box = SwitchBox(row)) {
            // The row's field must be a bool member: std::get throws for a row that names a check
            // box but holds another type.
            box->setChecked(v.*std::get<bool SettingsValues::*>(row.field));
        }
    }
    // The path is set after the selection, because the handler of the default button overwrites
    // the edit with the default path. A default button already selected by BuildForm runs no
    // handler; the page was built in that state.
    Select(v.dataDefault ? rbtnEnv_DatDefault : rbtnEnv_DatCustom);
    edtEnv_Dat->setText(FromStd(v.dataPath));
    Select(v.logDefault ? rbtnEnv_LogDefault : rbtnEnv_LogCustom);
    edtEnv_Log->setText(FromStd(v.logPath));

    Select(v.memoDefault ? rbtnEnv_MemoDefault : rbtnEnv_MemoCustom);
    // Needed even after the selection above: a button that was already selected runs no handler.
    // When the custom button's handler did run, the look is loaded a second time here.
    LoadPreview(ini);

    SelectStyle(v.move, rbtnEnv_StyleMoveFill, rbtnEnv_StyleMoveFrame, rbtnEnv_StyleMoveBoss);
    SelectStyle(v.resize, rbtnEnv_StyleResizeFill, rbtnEnv_StyleResizeFrame,
                rbtnEnv_StyleResizeBoss);
    pnlEnv_Preview->Centre();
    // Read from the login entry itself, not from the ini values.
    cbxEnv_AutoStart->setChecked(AutostartEntryExists(AutostartEntry()));

    pnlEnv_Preview->ClearDrag();
    filling_ = false;
}

// Starts from a fresh SettingsValues, so a field that no control feeds keeps its default there.
SettingsValues TfrmEnv::Values() const {
    SettingsValues v;
    for (const SettingsRow& row : DialogSettings()) {
        if (const QCheckBox* box = SwitchBox(row)) {
            v.*std::get<bool SettingsValues::*>(row.field) = box->isChecked();
        }
    }
    v.dataDefault = rbtnEnv_DatDefault->isChecked();
    v.dataPath = ToStd(edtEnv_Dat->text());
    v.logDefault = rbtnEnv_LogDefault->isChecked();
    v.logPath = ToStd(edtEnv_Log->text());

    v.memoDefault = rbtnEnv_MemoDefault->isChecked();
    v.memo = pnlEnv_Preview->Appearance();

    // The third button is not asked: with neither of the first two checked, the result is the same
    // whether it is selected or none is.
    v.move =
        DragStyleChoice(rbtnEnv_StyleMoveFill->isChecked(), rbtnEnv_StyleMoveFrame->isChecked());
    v.resize = DragStyleChoice(rbtnEnv_StyleResizeFill->isChecked(),
                               rbtnEnv_StyleResizeFrame->isChecked());
    return v;
}

// Finds the box by the object name BuildForm gave it. A name that matches no check box gives null,
// and both filling and collecting then skip the row, so a renamed control drops out without a
// message.
QCheckBox* TfrmEnv::SwitchBox(const SettingsRow& row) const {
    return row.control.empty() ? nullptr : findChild<QCheckBox*>(FromStd(row.control));
}

void TfrmEnv::ShowPathMode(QLineEdit* edit, QPushButton* browse, bool custom) {
    edit->setEnabled(custom);
    QPalette pal = edit->palette();
    // Setting a role without naming a colour group sets it for all groups, so the disabled edit
    // shows these colours too.
    pal.setColor(QPalette::Base, ToQColor(custom ? kWhite : kSilver));
    pal.setColor(QPalette::Text, ToQColor(custom ? kBlack : kGrey));
    edit->setPalette(pal);
    browse->setEnabled(custom);
}

void TfrmEnv::rbtnEnv_DatCustomClick() {
    ShowPathMode(edtEnv_Dat, btnEnv_Dat, true);
}

// Replaces whatever was typed with the default path; going back to the custom button keeps that
// default as the text to edit.
void TfrmEnv::rbtnEnv_DatDefaultClick() {
    edtEnv_Dat->setText(DefaultPath(keys::kDataExt));
    ShowPathMode(edtEnv_Dat, btnEnv_Dat, false);
}

void TfrmEnv::rbtnEnv_LogCustomClick() {
    ShowPathMode(edtEnv_Log, btnEnv_Log, true);
}

void TfrmEnv::rbtnEnv_LogDefaultClick() {
    edtEnv_Log->setText(DefaultPath(keys::kHistoryExt));
    ShowPathMode(edtEnv_Log, btnEnv_Log, false);
}

// Disabling pnlEnv_Memo also disables the preview inside it, so it cannot be dragged while the
// default look is chosen.
void TfrmEnv::SetMemoControlsEnabled(bool enabled) {
    for (QWidget* control :
         {static_cast<QWidget*>(btnEnv_MemoColor), static_cast<QWidget*>(btnEnv_MemoFont),
          static_cast<QWidget*>(btnEnv_MemoImage), static_cast<QWidget*>(pnlEnv_Memo)}) {
        control->setEnabled(enabled);
    }
}

void TfrmEnv::rbtnEnv_MemoCustomClick() {
    SetMemoControlsEnabled(true);
    // Reads the look from the settings again, so changes made in the preview before a switch to
    // the default and back are not brought back.
    LoadPreview(settings_.File());
    pnlEnv_Preview->Centre();
}

void TfrmEnv::rbtnEnv_MemoDefaultClick() {
    SetMemoControlsEnabled(false);
    // The bitmap stays loaded; without a path it is no longer drawn.
    pnlEnv_Preview->SetAppearance(NewNoteDefaults{});
    pnlEnv_Preview->Centre();
}

void TfrmEnv::LoadPreview(const IniFile& ini) {
    const NewNoteDefaults appearance = ReadNewNoteDefaults(ini);
    pnlEnv_Preview->SetAppearance(appearance);
    if (!appearance.picturePath.empty()) {
        LoadPreviewPicture(FromStd(appearance.picturePath));
    }
}

void TfrmEnv::LoadPreviewPicture(const QString& path) {
    if (const std::optional<QImage> picture = ReadPicture(path)) {
        pnlEnv_Preview->SetPicture(*picture);
    } else {
        // New notes get no picture from this path, so the preview shows none either. The path
        // stays, so OK keeps it: the file may only be out of reach for now.
        pnlEnv_Preview->SetPicture(QImage());
        // Filling can load the same picture twice, first through the custom button's handler and
        // then from FormCreate. The first failure sets pictureReported_, so the second stays
        // silent. Outside filling, each failure is reported.
        if (!(filling_ && pictureReported_)) {
            pictureReported_ = filling_;
            // While filling, the dialog is not placed yet: the box goes over its note.
            QWidget* over = filling_ && parentWidget() != nullptr ? parentWidget() : this;
            Application::instance().ShowError(FromStd(CannotOpenMessage(ToStd(path))), over);
        }
    }
}

// Lets the user choose a file and puts its path in edit; a cancelled choice leaves the text alone.
// defaultExt must begin with a dot, which is skipped for the file dialog: ".dat" is passed as
// "dat".
void TfrmEnv::BrowseInto(QLineEdit* edit, const char* title, const char* filter, const char* ext,
                         const char* defaultExt) {
    // A relative path names a file in the program's folder, not in the one it was started from.
    const QString typed = edit->text();
    const QString programFolder = FromStd(ExtractFilePath(ProgramFilesBase()));
    const QString absolute = typed.isEmpty() || QDir::isAbsolutePath(typed)
                                 ? typed
                                 : QDir(programFolder).filePath(typed);
    const std::string start = BrowseStartFolder(ToStd(absolute), "", [](const std::string& folder) {
        return QFileInfo(FromStd(folder)).isDir();
    });
    // The file may be new, so a name is taken as typed.
    const auto chosen =
        Dialogs().chooseFile(this, QString::fromUtf8(filter), FromStd(start),
                             QString::fromUtf8(title), QString::fromLatin1(defaultExt + 1));
    if (chosen) {
        edit->setText(FromStd(BrowsedDataFilePath(ToStd(*chosen), ext, defaultExt, IsRegularFile)));
    }
}

void TfrmEnv::btnEnv_DatClick() {
    BrowseInto(edtEnv_Dat, "データファイルの選択", "データファイル(*.dat)|*.dat", ".DAT", ".dat");
}

void TfrmEnv::btnEnv_LogClick() {
    BrowseInto(edtEnv_Log, "履歴ファイルの選択", "履歴ファイル(*.log)|*.log", ".LOG", ".log");
}

void TfrmEnv::btnEnv_MemoColorClick() {
    const auto chosen = Dialogs().chooseColor(this, ToQColor(pnlEnv_Preview->Color()));
    if (chosen) {
        pnlEnv_Preview->SetColor(FromQColor(*chosen));
    }
}

void TfrmEnv::btnEnv_MemoFontClick() {
    const NewNoteDefaults shown = pnlEnv_Preview->Appearance();
    const auto chosen = Dialogs().chooseFont(
        this, FontChoice{pnlEnv_Preview->PreviewFont(), ToQColor(shown.font.color)});
    if (chosen) {
        pnlEnv_Preview->SetFont(chosen->font, FromQColor(chosen->color));
    }
}

void TfrmEnv::btnEnv_MemoImageClick() {
    const auto chosen = Dialogs().openFile(this, QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟ(*.bmp)|*.bmp"), QString(),
                                           QStringLiteral("イメージファイルの選択"));
    if (!chosen) {
        return;
    }
    const QString path = FromStd(BrowsedFilePath(ToStd(*chosen), ".BMP"));
    // The path is set before loading and stays if the file cannot be read, as with a path from the
    // settings.
    pnlEnv_Preview->SetHint(path);
    LoadPreviewPicture(path);
}

// Controls on the pages keep their own page's topic from BuildForm; only these shared ones follow
// the tab. The Help button reads its topic from tnbEnv, so that one must be among them.
void TfrmEnv::tnbEnvClick() {
    const int context = SettingsPageHelpContext(tnbEnv->currentIndex());
    for (QWidget* control :
         {static_cast<QWidget*>(tnbEnv), static_cast<QWidget*>(btnEnv_OK),
          static_cast<QWidget*>(btnEnv_Cancel), static_cast<QWidget*>(btnEnv_Help)}) {
        SetHelpContext(control, context);
    }
}

void TfrmEnv::btnEnv_HelpClick() {
    Application::instance().HelpContext(HelpContextOf(tnbEnv));
}

void TfrmEnv::btnEnv_OKClick() {
    // Written through a local copy, filled from the controls on each press of OK.
    IniFile ini = settings_.File();
    const Status written = WriteSettings(ini, Values());
    if (!written) {
        // Everything typed stays in the dialog, so the user can put it right and try again.
        Application::instance().ShowError(FromStd(written.error()), this);
        return;
    }
    const std::string entry = AutostartEntry();
    const bool wanted = cbxEnv_AutoStart->isChecked();
    // An entry already in the wanted state is not touched. If the change fails, the dialog stays
    // open with the settings saved: another OK writes them again and retries the entry, while
    // Cancel does not undo them.
    if (wanted != AutostartEntryExists(entry)) {
        const Status login =
            wanted ? WriteAutostartEntry(entry, ProgramExecutable()) : RemoveAutostartEntry(entry);
        if (!login) {
            // The settings are already written: the message says which of the two was done.
            Application::instance().ShowError(
                FromStd(SettingsSavedLoginNotChangedMessage(ini.Path(), wanted, login.error())),
                this);
            return;
        }
    }
    accept();
}

void TfrmEnv::btnEnv_CancelClick() {
    reject();
}

void TfrmEnv::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the screen, not over the note it was opened from.
    const Rect centred =
        CentredInArea(Screen::instance().Width(), Screen::instance().Height(), width(), height());
    move(centred.left, centred.top);
}

void TfrmEnv::keyPressEvent(QKeyEvent* event) {
    // Escape rejects, as Cancel does; Return presses nothing, as no button is the default.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Stops the key before QDialog handles it, since QDialog would look for a default button
        // to press.
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
