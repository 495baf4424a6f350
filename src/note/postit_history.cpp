// Bringing a kept note back from the history file.
#include "note/postit_history.h"

#include <QPointer>

#include "dialogs/log_dialog.h"
#include "note/postit_new.h"
#include "note/postit_window.h"
#include "platform/std_strings.h"

void pumPostit_New_LogClick(TfrmPostit& note) {
    QPointer<TfrmPostit> self(&note);
    QPointer<TfrmLog> dialog(new TfrmLog(&note, note.Settings()));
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
    TfrmPostit* restored = MakeNeighbour(note);
    // The result carries only the style bits: a restored note is never stuck, locked or on top.
    restored->ApplyLook(result.attributes);
    restored->SetText(FromStd(result.text));
    ShowMadeNote(*restored);
    delete dialog;
}
