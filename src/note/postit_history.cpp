// Bringing a kept note back from the history file.
#include <QPointer>

#include "dialogs/log_dialog.h"
#include "note/postit_window.h"
#include "note_rules/keep_on_screen.h"
#include "platform/screen.h"
#include "platform/std_strings.h"

namespace {}  // namespace

void TfrmPostit::pumPostit_New_LogClick() {
    QPointer<TfrmPostit> self(this);
    QPointer<TfrmLog> dialog(new TfrmLog(this));
    dialog->exec();
    // The program may have ended this note, and the dialog with it, while the dialog was open.
    if (!self || !dialog) {
        return;
    }
    const RestoreResult result = dialog->Result();
    if (result.index < 0) {
        delete dialog;
        return;
    }
    const NoteAttributes& a = result.attributes;
    TfrmPostit* note = CreateNeighbour();
    const Rect size = ShowableSize({0, 0, a.width, a.height}, Screen::instance().Width(),
                                   Screen::instance().Height());
    note->resize(size.width, size.height);
    note->SetColor(a.color);
    note->SetFont(NoteFont{a.fontName, a.fontSize, a.fontColor, a.fontStyle});
    // The result carries only the style bits: a restored note is never stuck, locked or on top.
    note->SetFlags(a.flags);
    if (!a.picturePath.empty()) {
        // A picture that no longer loads is warned about, and the note comes without it.
        note->LoadPicture(FromStd(a.picturePath));
    }
    note->SetText(FromStd(result.text));
    note->KeepOnScreen();
    note->show();
    note->raise();
    note->activateWindow();
    delete dialog;
}
