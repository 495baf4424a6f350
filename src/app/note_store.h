#pragma once

#include <QObject>

#include "app/note_saver.h"
#include "app/note_versions.h"
#include "app/outside_changes.h"
#include "app/reporter.h"
#include "core/geometry.h"

// The notes' life in the data file, wired together: the start-up load (NoteLoader), the saves
// (NoteSaver), others' changes to the file (OutsideChanges), and what the user is told about
// them (Reporter). Every write goes to the data path that ProgramSettings gives at that moment.
class ProgramSettings;

class NoteStore : public QObject {
    Q_OBJECT

  public:
    static constexpr int kAutosaveDelayMs = NoteSaver::kAutosaveDelayMs;
    static constexpr int kRetryDelayMs = NoteSaver::kRetryDelayMs;

    // The settings give the data path and the backup switch, and reach every note that joins.
    explicit NoteStore(ProgramSettings& settings, QObject* parent = nullptr);

    // Makes the notes from the data file, each shown before the next is made, or one new note at
    // firstNote when there is no data file or it yields no note. False when the data file must
    // not be touched in this run (it exists but cannot be read, or a damaged one could not be
    // kept aside): the user has been told, nothing will be written, and the run should end.
    bool Load(Point firstNote);
    bool loaded() const { return saver_.loaded(); }

    // Writes every note now, in the order of the form list, once a save under way has ended. A
    // failure is shown with the path and the reason, and the previous data file stays as it was.
    // Nothing is written before the start-up load has completed.
    bool Save() { return saver_.Save(); }
    // The last save of the run, after the save under way; later changes are not written any
    // more. When it fails the notes are also written to a rescue file, and the user may try again
    // (once there is room) or end.
    void SaveAtExit() { saver_.SaveAtExit(); }

    bool autosavePending() const { return saver_.autosavePending(); }
    // An autosave is being written on the worker thread.
    bool saving() const { return saver_.saving(); }

  private:
    ProgramSettings& settings_;
    Reporter reporter_;
    NoteVersions versions_;
    OutsideChanges outside_;
    NoteSaver saver_;
};
