// Making notes beside a note.
#include "note/postit_new.h"

#include "note/postit_lock.h"
#include "note/postit_record.h"
#include "note/postit_window.h"
#include "platform/task_bar.h"
#include "settings/ini_file.h"
#include "settings/settings_readers.h"

TfrmPostit* MakeNeighbour(const TfrmPostit& note) {
    // The same commands as this note: the menu binding is the creator's, not the window's.
    auto* made = new TfrmPostit(note.Commands(), note.Settings());
    made->move(note.x() + 10, note.y() + 10);
    return made;
}

void ShowMadeNote(TfrmPostit& note) {
    note.show();
    note.raise();
    note.activateWindow();
}

TfrmPostit& MakeNewNote(TfrmPostit& note) {
    const IniFile& settings = note.Settings().File();
    TfrmPostit* made = MakeNeighbour(note);
    made->ApplyLook(ReadNewNoteDefaults(settings));
    ShowMadeNote(*made);
    return *made;
}

void pumPostit_New_NewClick(TfrmPostit& note) {
    MakeNewNote(note);
}

void pumPostit_New_CopyClick(TfrmPostit& note) {
    TfrmPostit* copy = MakeNeighbour(note);
    copy->ApplyLook(LookOf(note), &note.Picture());
    copy->SetFlags(note.Flags());
    copy->SetText(note.Text());
    copy->SetEditorVisible(!IsStuck(note));
    // A copy is what it claims to be: topmost and locked in fact, as a loaded note is.
    SetStaysOnTop(copy, (note.Flags() & nfOnTop) != 0);
    if (IsLocked(*copy)) {
        ApplyLockEffects(*copy, note.Options());
    }
    ShowMadeNote(*copy);
}
