#pragma once

#include <QObject>
#include <QTimer>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/outside_changes.h"
#include "app/save_worker.h"
#include "core/file_access.h"
#include "core/geometry.h"
#include "settings/option_flags.h"

#include "settings/ini_file.h"

class TfrmPostit;

// The notes' life in the data file: the start-up load, the exit save, and the autosave that
// brings every change to the file a moment after it was made. Every write goes through the data
// file's safe save, to the data path of the settings file, read again whenever the file changed.
// The autosave's comparison and write run on a worker thread, one at a time; the window's thread
// takes the notes' records and, when the save has ended, its outcome.
class NoteStore : public QObject {
    Q_OBJECT

  public:
    // The longest a change waits before it is written.
    static constexpr int kAutosaveDelayMs = 1500;
    // After a failed save, how long until the next try while changes are unsaved.
    static constexpr int kRetryDelayMs = 3000;

    explicit NoteStore(QObject* parent = nullptr);

    // Makes the notes from the data file, each shown before the next is made, or one new note at
    // firstNote when there is no data file or it yields no note. False when the data file must
    // not be touched in this run (it exists but cannot be read, or a damaged one could not be
    // kept aside): the user has been told, nothing will be written, and the run should end.
    bool Load(OptionFlags options, Point firstNote);
    bool loaded() const { return loaded_; }

    // Writes every note now, in the order of the form list, once a save under way has ended. A
    // failure is shown with the path and the reason, and the previous data file stays as it was.
    // Nothing is written before the start-up load has completed.
    bool Save();
    // The last save of the run, after the save under way; later changes are not written any
    // more. When it fails the notes are also written to a rescue file, and the user may try again
    // (once there is room) or end.
    void SaveAtExit();

    bool autosavePending() const { return autosave_.isActive(); }
    // An autosave is being written on the worker thread.
    bool saving() const { return worker_.busy(); }

  private:
    enum class Reporting { kAlways, kOncePerFailure, kNever };
    // A save handed over, as its outcome is taken in.
    struct Flight {
        std::string path;
        bool backup = false;
        Reporting reporting = Reporting::kNever;
        int attempt = 0;
        // The notes whose record text the save makes, with the part it is in.
        std::vector<std::pair<const QObject*, std::size_t>> madeTexts;
    };
    // kAgain: others' changes were merged in, and the notes are to be saved again; kPostponed:
    // a merge is under way, after which the notes are saved.
    enum class Landed { kSaved, kFailed, kAgain, kPostponed };

    void NoteChanged();
    void AutoSave();
    // Takes in what others changed in the data file; atSave: a save waits for it.
    void TakeInOutsideChanges(const std::string& path, bool atSave);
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
    bool KeepDamagedFileAside(const std::string& path, const std::string& conversionError);
    void RemoveLeftovers(const IniFile& ini, const std::string& dataPath);
    void MakeFirstNote(const IniFile& ini, Point at);
    // After the load: notes whose records are as the file holds them share its text. True when
    // every note shown does: the notes then give the file's text byte for byte.
    bool ShareRecordTextsWithTheFile(const std::vector<TfrmPostit*>& notes);
    void ReportFailure(const std::string& error);
    bool AskToRetryExitSave(const std::string& rescueFile);
    DataText CurrentDataFileText();
    void KeepMadeTexts(const Flight& flight, const DataText& text);
    const IniFile& CurrentSettings();

    QTimer autosave_;
    QTimer retry_;
    OutsideChanges outside_;
    SaveWorker worker_;
    std::optional<Flight> flight_;
    // Came while a save was under way, to be done once it has ended.
    bool saveAgain_ = false;
    bool outsideWaiting_ = false;
    // Notes put on the screen from others' changes are no changes of this program's own.
    bool takingIn_ = false;
    bool loaded_ = false;
    bool closed_ = false;
    // What the data file holds as far as this run knows; empty until it was read whole or written.
    std::string knownPath_;
    DataText knownText_;
    // A path is backed up at the first save of the run that finds the switch on, from the file
    // then on disk; a switch turned on after an autosave still gets its backup.
    std::set<std::string> backedUpPaths_;
    std::string lastReportedError_;
    std::string lastFailure_;
    // The failures whose box is open now: one box per failure, not one stacked on another.
    std::set<std::string> openReports_;
    // Each note's record text as of its last change: a save lays out only the notes that
    // changed since, so one large note does not make every save slow. Empty while the save under
    // way makes it.
    std::map<const QObject*, DataText::Piece> recordTexts_;
    // The settings file as last read, and what told that version on disk.
    std::optional<IniFile> settings_;
    std::optional<FileStamp> settingsStamp_;
};
