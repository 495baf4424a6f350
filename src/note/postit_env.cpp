// The settings command: the settings dialog, then the new settings on every open note at once.
#include "note/postit_env.h"

#include "dialogs/env_window.h"
#include "note/postit_lock.h"
#include "note/postit_window.h"
#include "note_rules/menu_items.h"

void pumPostit_EnvClick(TfrmPostit& note) {
    {
        TfrmEnv dialog(&note, note.Settings());
        dialog.exec();
    }
    // OK and Cancel alike: after Cancel this puts back what the file already said. Every note
    // follows the new words.
    note.Settings().Reload();
    // A new data file place is taken by the next save, which writes only when the notes or the
    // place differ from what it wrote last.
    emit note.changed();
}

void ApplySettings(TfrmPostit& note) {
    for (const NoteMenuItem& item : NoteMenuItems()) {
        if (item.parent.empty() && !item.separator) {
            note.Menu().SetEnabled(item.name, true);
        }
    }
    // The editor stays read-only or not as the lock left it.
    if (IsLocked(note)) {
        DisableLockedItems(note, note.Options());
    }
    note.Menu().SetShortcutsOn((note.Settings().Flags() & afShortCut) != 0);
    note.update();
}
