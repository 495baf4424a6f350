// The note's commands, as its menu and shortcuts run them.
#include <QAction>
#include <QMenu>

#include "core/captions.h"
#include "core/file_access.h"
#include "core/program_paths.h"
#include "note/postit_window.h"
#include "note_rules/keep_on_screen.h"
#include "note_rules/menu_items.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/main_form.h"
#include "platform/note_looks.h"
#include "platform/screen.h"
#include "platform/std_strings.h"
#include "records/history_file.h"
#include "settings/ini_file.h"
#include "settings/settings_readers.h"

namespace {

// The text before the bar is the label and the text after it the pattern. ChoosePicture decodes
// the bytes as UTF-8.
constexpr const char* kBitmapFilter = "ﾋﾞｯﾄﾏｯﾌﾟ(*.bmp)|*.bmp";

int NoteCount() {
    return static_cast<int>(TfrmPostit::AllNotes().size());
}

}  // namespace

// The neighbour comes back still hidden and without a look, so a caller dresses it first and shows
// it last. A note at (200, 150) gets its neighbour at (210, 160), which leaves an edge of both in
// reach.
TfrmPostit* TfrmPostit::CreateNeighbour() const {
    // The same commands as this note: the menu binding is the creator's, not the window's.
    auto* note = new TfrmPostit(commands_, settings_);
    note->move(x() + 10, y() + 10);
    return note;
}

void TfrmPostit::pumPostit_New_NewClick() {
    const IniFile& settings = settings_.File();
    TfrmPostit* note = CreateNeighbour();
    note->ApplyLook(ReadNewNoteDefaults(settings));
    note->show();
    note->raise();
    note->activateWindow();
}

void TfrmPostit::pumPostit_New_CopyClick() {
    TfrmPostit* note = CreateNeighbour();
    note->ApplyLook(Look(), &Picture());
    note->SetFlags(flags_);
    note->SetText(Text());
    note->SetEditorVisible(IsEditorVisible());
    // A copy is what it claims to be: topmost and locked in fact, as a loaded note is.
    note->SetTopmost((flags_ & nfOnTop) != 0);
    // Asked only after SetFlags has given the copy this note's flags. The flag alone bars nothing:
    // the effects are applied separately, by the options in force now.
    if (note->IsLocked()) {
        note->ApplyLockEffects(Options());
    }
    note->show();
    note->raise();
    note->activateWindow();
}

void TfrmPostit::pumPostit_Del_DelClick() {
    // The last note stays even by its shortcut: the program never ends up with no note window.
    if (!PopupDelEnabled(flags_, Options(), NoteCount())) {
        return;
    }
    Peel();
}

// Keeps the note in the history file, then peels it. The order matters: the record is taken from
// the living note, and Peel is reached only once the append has succeeded.
void TfrmPostit::pumPostit_Del_LogClick() {
    if (!PopupDelEnabled(flags_, Options(), NoteCount())) {
        return;
    }
    const IniFile& settings = settings_.File();
    const std::string path = HistoryFilePath(settings, ProgramFilesBase());
    const Status appended = AppendToHistory(path, ToRecord(), HistoryBackupSwitch(settings));
    if (!appended) {
        // The note stays on the desktop rather than vanish without being kept.
        Application::instance().MessageBox(FromStd(appended.error()),
                                           QString::fromUtf8(captions::kApplication),
                                           MB_ICONWARNING, this);
        return;
    }
    Peel();
}

void TfrmPostit::pumPostit_FontClick() {
    if (Barred(ofFontLock)) {
        return;
    }
    const auto choice = Dialogs().chooseFont(this, FontChoice{QtFont(), ToQColor(font_.color)});
    if (!choice) {
        return;
    }
    const QFont& chosen = choice->font;
    NoteFont font;
    font.name = ToStd(chosen.family());
    // Qt reports a point size of -1 for a font sized in pixels. The note then keeps its old size:
    // with 9 before and -1 reported, it stays at 9.
    font.size = chosen.pointSize() > 0 ? chosen.pointSize() : font_.size;
    font.color = FromQColor(choice->color);
    font.style = FontStyle{chosen.bold(), chosen.italic(), chosen.underline(), chosen.strikeOut()};
    SetFont(font);
    // The style is held twice, in the font and as bits in the flags, so both are set from the same
    // choice. Setting only the font would leave the flags telling the old style.
    SetFlags(WithStyleFlags(flags_, font.style));
}

void TfrmPostit::pumPostit_BColorClick() {
    if (Barred(ofColorLock)) {
        return;
    }
    const auto chosen = Dialogs().chooseColor(this, ToQColor(color_));
    if (chosen) {
        SetColor(FromQColor(*chosen));
        repaint();
    }
}

void TfrmPostit::LoadImageInto(const QString& path, bool sizeToPicture) {
    const std::optional<QImage> picture = ReadPicture(path);
    if (!picture) {
        // Nothing changes unless the picture loads.
        Application::instance().ShowError(FromStd(CannotOpenMessage(ToStd(path))), this);
        return;
    }
    SetPicture(path, *picture);
    if (sizeToPicture) {
        // A picture of 200 by 100 asks for a note of 206 by 106, which ShowableSize then fits to
        // the screen. Only the width and height of the result are used, so the note keeps its
        // place.
        const Rect size = ShowableSize({0, 0, picture->width() + 6, picture->height() + 6},
                                       Screen::instance().Width(), Screen::instance().Height());
        resize(size.width, size.height);
    }
}

void TfrmPostit::ChoosePicture(bool sizeToPicture) {
    const auto file =
        Dialogs().openFile(this, QString::fromUtf8(kBitmapFilter), lastPictureChoice_);
    if (file) {
        // Remembered before the picture is read, so even a file that fails to load is where the
        // next choice starts. A cancelled dialog leaves the earlier choice alone.
        lastPictureChoice_ = *file;
        LoadImageInto(*file, sizeToPicture);
    }
}

void TfrmPostit::pumPostit_Image_JustClick() {
    ChoosePicture(true);
}

void TfrmPostit::pumPostit_Image_StretchClick() {
    ChoosePicture(false);
}

void TfrmPostit::pumPostit_Image_DelClick() {
    SetPicturePath(QString());
}

void TfrmPostit::pumPostit_TopClick() {
    // The new state is the opposite of the flag, so it is worked out before anything changes. The
    // window and the flag are then both set from it, which keeps the next toggle right.
    const bool topmost = (flags_ & nfOnTop) == 0;
    SetTopmost(topmost);
    SetFlag(nfOnTop, topmost);
}

void TfrmPostit::pumPostit_HelpClick() {
    Application::instance().HelpCommand(HELP_INDEX, 0);
}

void TfrmPostit::pumPostit_VerClick() {
    ShowVersionWindow();
}

void TfrmPostit::pumPostit_CloseClick() {
    CloseMainForm();
}
