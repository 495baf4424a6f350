// The settings command: the settings dialog, then the new settings on every open note at once.
#include "dialogs/env_window.h"
#include "note/postit_window.h"
#include "note_rules/menu_items.h"

void TfrmPostit::pumPostit_EnvClick() {
    {
        TfrmEnv dialog(this, settings_);
        dialog.exec();
    }
    // OK and Cancel alike: after Cancel this puts back what the file already said. Every note
    // follows the new words.
    settings_.Reload();
    // A new data file place is taken by the next save, which writes only when the notes or the
    // place differ from what it wrote last.
    emit changed();
}

void TfrmPostit::ApplySettings() {
    for (const NoteMenuItem& item : NoteMenuItems()) {
        if (item.parent.empty() && !item.separator) {
            menu_->SetEnabled(item.name, true);
        }
    }
    // The editor stays read-only or not as the lock left it.
    if (IsLocked()) {
        DisableLockedItems(Options());
    }
    menu_->SetShortcutsOn((settings_.Flags() & afShortCut) != 0);
    update();
}
