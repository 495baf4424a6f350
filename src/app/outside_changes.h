#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/data_file_watcher.h"
#include "app/known_file.h"
#include "core/file_access.h"
#include "records/data_file.h"
#include "records/identity_merge.h"

class NoteVersions;
class Reporter;

// The data file as others change it: a sync service, another machine, a second copy of the
// program. It remembers what the file held when this program last read or wrote it, tells its
// own saves from others' changes by that content, and takes others' changes in: a file that
// reads cleanly is merged by the notes' identities into the notes on the screen, one that does
// not is kept aside (once it has stayed as it is for a moment) and never overwritten unseen, and
// conflict copies that sync services leave beside it are merged, then put aside once the data
// file holds what they held.
class SettingsSource;

class OutsideChanges : public QObject {
    Q_OBJECT

  public:
    // How long a file that does not read cleanly must stay as it is before it counts as damaged
    // rather than still being written.
    static constexpr int kDamagedSettleMs = 1000;
    // Conflict copies merged at one look; more are taken at the next.
    static constexpr std::size_t kCopiesAtOnce = 4;

    // Notes that others made are made with these settings; what is kept aside or merged is told
    // through reporter, as a notice.
    OutsideChanges(SettingsSource& settings, NoteVersions& versions, Reporter& reporter,
                   QObject* parent = nullptr);

    void Watch(const std::string& path);
    // What the file at path holds now, read or written by this program; nullopt: no file.
    void Remember(const std::string& path, std::optional<std::string_view> bytes,
                  std::optional<FileStamp> stamp);
    void Remember(KnownFile known) { known_ = std::move(known); }
    // What was remembered, for a save to ask whether the file still holds it.
    const KnownFile& known() const { return known_; }

    struct TakenIn {
        // The notes of the file now, when it was merged in.
        std::optional<FileNotes> theirs;
        // The merged notes differ from what the file holds: they are to be written.
        bool writeNeeded = false;
        // The file does not read whole yet: looked at again once it has settled.
        bool stillBeingWritten = false;
    };
    // Merges what others changed into the notes on the screen.
    TakenIn TakeIn(const std::string& path);

    // Conflict copies merged whose notes are not yet known to be in the data file.
    const std::vector<std::string>& copiesMerged() const { return copiesMerged_; }
    // The data file now holds what these copies held: they are put aside.
    void CopiesSaved(const std::vector<std::string>& copies);

    bool busy() const { return busy_; }

  signals:
    // The file may have changed: call TakeIn.
    void mayHaveChanged();

  private:
    SettingsSource& settings_;
    void KeepDamagedAside(const std::string& path, const std::string& error);
    bool MergeConflictCopies(const std::string& path);
    // Merges theirs into the notes on the screen; true when the notes differ from theirs.
    bool Merge(const NoteSide& theirs);
    // True when the copy now lies beside as "<copy>.merged".
    bool PutAside(const std::string& copy);
    // Conflict copies of the history file: united with it, then removed.
    void TakeInHistoryCopies();

    NoteVersions& versions_;
    Reporter& reporter_;
    DataFileWatcher watcher_;
    KnownFile known_;
    QTimer damagedSettle_;
    std::optional<FileStamp> damagedStamp_;
    QElapsedTimer damagedSince_;
    std::vector<std::string> copiesMerged_;
    // Copies that could not be put aside: never merged again in this run.
    std::set<std::string> copiesStuck_;
    // History copies left where they are (too large to unite, or not read whole).
    std::set<std::string> historyStuck_;
    bool busy_ = false;
};
