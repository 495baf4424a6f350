#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/save_worker.h"
#include "records/data_file.h"
#include "records/identity_merge.h"

class IniFile;
class NoteVersions;
class OutsideChanges;
class Reporter;
class TfrmPostit;

// Brings the notes to the data file: the autosave a moment after a change, its retries after a
// failure, the save a command asks for and the exit save with its rescue file. The autosave's
// comparison and write run on a worker thread, one at a time; the window's thread takes the
// notes' records and, when the save has ended, its outcome. Others' changes found by a save, or
// reported while one is under way, are merged in before the notes are written.
class NoteSaver : public QObject {
    Q_OBJECT

  public:
    // A change is written this long after the last one, so a pause in typing reaches others
    // soon...
    static constexpr int kAutosavePauseMs = 500;
    // ...and at the latest this long after the first, so steady typing is written too.
    static constexpr int kAutosaveDelayMs = 1500;
    // After a failed save, how long until the next try while changes are unsaved.
    static constexpr int kRetryDelayMs = 3000;

    NoteSaver(OutsideChanges& outside, NoteVersions& versions, Reporter& reporter,
              std::function<const IniFile&()> settings, QObject* parent = nullptr);

    // What the load made of the file at path: the notes the file holds (nullopt when it was not
    // read whole), and each note made with the text of its record there. changed: the load gave
    // some note a version of its own, to be saved soon. False when the load was interrupted
    // meanwhile: nothing is written in this run.
    struct LoadedFile {
        std::optional<FileNotes> notes;
        std::vector<std::pair<const TfrmPostit*, DataText::Piece>> recordTexts;
        bool changed = false;
    };
    bool Loaded(const std::string& path, LoadedFile file, const std::function<bool()>& interrupted);
    bool loaded() const { return loaded_; }
    // The run is ending: nothing more is written but the exit save.
    bool closed() const { return closed_; }

    // A note changed, joined the form list or left it.
    void NoteChanged(const QObject* note);

    bool Save();
    void SaveAtExit();
    // The data file may have been changed by others: what they changed is taken in, after the
    // save under way.
    void OthersMayHaveChanged() { TakeInOutsideChanges(DataPath(), false); }

    bool autosavePending() const { return autosave_.isActive() || pause_.isActive(); }
    bool saving() const { return worker_.busy(); }

  private:
    enum class Reporting { kBox, kNotice, kNever };
    // A save handed over, as its outcome is taken in.
    struct Flight {
        std::string path;
        bool backup = false;
        Reporting reporting = Reporting::kNever;
        int attempt = 0;
        // The notes whose record text the save makes, with the part it is in.
        std::vector<std::pair<const QObject*, std::size_t>> madeTexts;
        // The conflict copies whose notes the save holds.
        std::vector<std::string> copies;
    };
    // kAgain: others' changes were merged in, and the notes are to be saved again; kPostponed:
    // a merge is under way, after which the notes are saved.
    enum class Landed { kSaved, kFailed, kAgain, kPostponed };

    void StartAutosave();
    // Takes in what others changed in the data file; atSave: a save waits for it.
    // False when the file is still being written: the save waits.
    bool TakeInOutsideChanges(const std::string& path, bool atSave);
    void AutoSave();
    SaveJob MakeJob(bool evenIfUnchanged, Flight& flight);
    void StartSave(bool evenIfUnchanged, Reporting reporting, int attempt);
    void SaveEnded();
    // Waits for the save under way and takes its outcome in.
    void FinishSaveUnderWay();
    Landed Land(const Flight& flight, SaveOutcome outcome);
    void Report(Reporting reporting);
    // What waited for the save under way: others' changes, then the next autosave.
    void AfterSave();
    // A save on the window's thread, from start to end.
    bool Write(bool evenIfUnchanged, Reporting reporting);
    bool AskToRetryExitSave(const std::string& rescueFile);
    DataText CurrentDataFileText();
    void KeepMadeTexts(const Flight& flight, const DataText& text);
    std::string DataPath() const;

    OutsideChanges& outside_;
    NoteVersions& versions_;
    Reporter& reporter_;
    std::function<const IniFile&()> settings_;
    QTimer autosave_;
    QTimer pause_;
    QTimer retry_;
    SaveWorker worker_;
    std::optional<Flight> flight_;
    // Came while a save was under way, to be done once it has ended.
    bool saveAgain_ = false;
    bool outsideWaiting_ = false;
    // Notes put on the screen from others' changes are no changes of this program's own.
    bool takingIn_ = false;
    bool loaded_ = false;
    bool closed_ = false;
    // What the data file holds as far as this run knows; none until it was read whole or written.
    std::string knownPath_;
    std::optional<FileNotes> knownNotes_;
    // A path is backed up at the first save of the run that finds the switch on, from the file
    // then on disk; a switch turned on after an autosave still gets its backup.
    std::set<std::string> backedUpPaths_;
    std::string lastFailure_;
    // Each note's record text, of the revision of its record it was made from: a save makes
    // only the texts of records that changed since, so one large note does not make every save
    // slow, nor a window moved by the program or a merge that left its record. Empty while the
    // save under way makes it.
    struct KeptText {
        DataText::Piece text;
        std::uint64_t revision = 0;
    };
    std::map<const QObject*, KeptText> recordTexts_;
};
