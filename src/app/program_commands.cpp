/*
 * Applies the lock or unlock of a single note to each note in turn, with the same options.
 */
#include "app/program_commands.h"

#include "note/postit_lock.h"
#include "note/postit_window.h"

void LockEveryNote(OptionFlags options) {
    for (TfrmPostit* note : TfrmPostit::AllNotes()) {
        LockNote(*note, options);
    }
}

void UnlockEveryNote() {
    for (TfrmPostit* note : TfrmPostit::AllNotes()) {
        UnlockNote(*note);
    }
}
