#pragma once

#include <QObject>
#include <QTimer>

#include <cstddef>
#include <optional>
#include <string>

#include "app/data_file_watcher.h"
#include "app/known_file.h"
#include "core/file_access.h"
#include "records/data_file.h"

class Reporter;

// The data file as others change it: a sync service, another machine, a second copy of the
// program. It remembers what the file held when this program last read or wrote it, tells its
// own saves from others' changes by that content, and takes others' changes in: a file that
// reads cleanly is merged into the notes on the screen, one that does not is kept aside (once it
// has stopped growing) and never overwritten unseen, and conflict copies that sync services leave
// beside it are merged and renamed aside.
class SettingsSource;

class OutsideChanges : public QObject {
    Q_OBJECT

  public:
    // How long a file that does not read cleanly must stay as it is before it counts as damaged
    // rather than still being written.
    static constexpr int kDamagedSettleMs = 1000;

    // Notes that others made are made with these settings; what is kept aside or merged is told
    // through reporter, as a notice.
    OutsideChanges(SettingsSource& settings, Reporter& reporter, QObject* parent = nullptr);

    void Watch(const std::string& path);
    // What the file at path holds now, read or written by this program; nullopt: no file.
    void Remember(const std::string& path, std::optional<std::string_view> bytes,
                  std::optional<FileStamp> stamp);
    void Remember(KnownFile known) { known_ = std::move(known); }
    // What was remembered, for a save to ask whether the file still holds it.
    const KnownFile& known() const { return known_; }

    struct TakenIn {
        // The notes of the file now, as the data file's text, when it was merged in.
        std::optional<DataText> theirsText;
        // The merged notes differ from what the file holds: they are to be written.
        bool writeNeeded = false;
    };
    // Merges what others changed into the notes on the screen; baseText is the data file's text
    // as this program last read or wrote it (empty when it knew no file). atSave: a save is
    // waiting for this, so a damaged file is kept aside at once.
    TakenIn TakeIn(const std::string& path, const DataText& baseText, bool atSave);

    bool busy() const { return busy_; }

  signals:
    // The file may have changed: call TakeIn.
    void mayHaveChanged();

  private:
    SettingsSource& settings_;
    void KeepDamagedAside(const std::string& path, const std::string& error);
    bool MergeConflictCopies(const std::string& path);

    Reporter& reporter_;
    DataFileWatcher watcher_;
    KnownFile known_;
    QTimer damagedSettle_;
    std::optional<FileStamp> damagedStamp_;
    bool busy_ = false;
};
