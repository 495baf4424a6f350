// Peeling a note off, alone or into the history file.
#include "note/postit_peel.h"

#include "core/captions.h"
#include "core/program_paths.h"
#include "note/postit_record.h"
#include "note/postit_window.h"
#include "note_rules/menu_items.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/std_strings.h"
#include "records/history_file.h"
#include "settings/ini_file.h"
#include "settings/settings_readers.h"

namespace {

// The last note stays even by its shortcut: the program never ends up with no note window.
bool MayPeel(const TfrmPostit& note) {
    return PopupDelEnabled(note.Flags(), note.Options(),
                           static_cast<int>(TfrmPostit::AllNotes().size()));
}

}  // namespace

void pumPostit_Del_DelClick(TfrmPostit& note) {
    if (MayPeel(note)) {
        note.Peel();
    }
}

void pumPostit_Del_LogClick(TfrmPostit& note) {
    if (!MayPeel(note)) {
        return;
    }
    const IniFile& settings = note.Settings().File();
    const std::string path = HistoryFilePath(settings, ProgramFilesBase());
    const Status appended = AppendToHistory(path, ToRecord(note), HistoryBackupSwitch(settings));
    if (!appended) {
        // The note stays on the desktop rather than vanish without being kept.
        Application::instance().MessageBox(FromStd(appended.error()),
                                           QString::fromUtf8(captions::kApplication),
                                           MB_ICONWARNING, &note);
        return;
    }
    note.Peel();
}
