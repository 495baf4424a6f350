// The settings command: the settings dialog, then the new settings on every open note at once.
#include "dialogs/env_window.h"
#include "note/postit_window.h"
#include "note_rules/menu_items.h"
#include "platform/application.h"
#include "platform/main_form.h"
#include "settings/settings_readers.h"

void TfrmPostit::pumPostit_EnvClick() {
    {
        TfrmEnv dialog(this);
        dialog.exec();
    }
    // OK and Cancel alike: after Cancel this puts back what the file already said.
    const IniFile settings = LoadProgramSettings();
    const OptionFlags options = BuildOptionFlags(settings);
    const AppFlags appFlags = BuildAppFlags(settings);
    SetProgramOptions(options);
    Application::instance().SetFlags(appFlags);
    for (TfrmPostit* note : AllNotes()) {
        note->ApplySettings(options, appFlags);
    }
    // A new data file place is taken by the next save, which writes only when the notes or the
    // place differ from what it wrote last.
    emit changed();
}

void TfrmPostit::ApplySettings(OptionFlags options, AppFlags appFlags) {
    for (const NoteMenuItem& item : NoteMenuItems()) {
        if (item.parent.empty() && !item.separator) {
            menu_->SetEnabled(item.name, true);
        }
    }
    // The editor stays read-only or not as the lock left it.
    if (IsLocked()) {
        DisableLockedItems(options);
    }
    menu_->SetShortcutsOn((appFlags & afShortCut) != 0);
    update();
}
