// Bringing a kept note back from the history file.
#include <QPointer>

#include "dialogs/log_dialog.h"
#include "note/postit_window.h"
#include "platform/std_strings.h"

void TfrmPostit::pumPostit_New_LogClick() {
    QPointer<TfrmPostit> self(this);
    QPointer<TfrmLog> dialog(new TfrmLog(this, settings_));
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
    TfrmPostit* note = CreateNeighbour();
    // The result carries only the style bits: a restored note is never stuck, locked or on top.
    note->ApplyLook(result.attributes);
    note->SetText(FromStd(result.text));
    note->show();
    note->raise();
    note->activateWindow();
    delete dialog;
}
