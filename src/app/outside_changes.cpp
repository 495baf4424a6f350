#include "app/outside_changes.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "app/merged_notes.h"
#include "app/reporter.h"
#include "core/file_names.h"
#include "records/data_file.h"
#include "records/note_merge.h"

namespace {

// Marks the busy flag for the time of one call; a box a merged note shows runs the event loop.
class BusyScope {
  public:
    explicit BusyScope(bool& busy) : busy_(busy) { busy_ = true; }
    ~BusyScope() { busy_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    bool& busy_;
};

// "<copy>.merged", or "<copy>.merged-2" and on when that name is taken.
std::optional<std::string> RenameAside(const std::string& copy) {
    for (int n = 1; n <= 999; ++n) {
        const std::string aside = copy + ".merged" + (n == 1 ? "" : "-" + std::to_string(n));
        struct stat st {};
        if (::lstat(aside.c_str(), &st) == 0) {
            continue;
        }
        // A link, then the old name removed: an existing name is never replaced.
        if (::link(copy.c_str(), aside.c_str()) == 0) {
            ::unlink(copy.c_str());
            return aside;
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::vector<std::string> ConflictCopiesOf(const std::string& path) {
    std::vector<std::string> copies;
    const std::filesystem::path data(path);
    const std::string dataName = data.filename().string();
    std::error_code error;
    const std::filesystem::path folder =
        data.has_parent_path() ? data.parent_path() : std::filesystem::path(".");
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (IsConflictCopyName(name, dataName) && entry.is_regular_file(error)) {
            copies.push_back(entry.path().string());
        }
    }
    return copies;
}

}  // namespace

OutsideChanges::OutsideChanges(SettingsSource& settings, Reporter& reporter, QObject* parent)
    : QObject(parent), settings_(settings), reporter_(reporter) {
    damagedSettle_.setSingleShot(true);
    damagedSettle_.setInterval(kDamagedSettleMs);
    connect(&damagedSettle_, &QTimer::timeout, this, &OutsideChanges::mayHaveChanged);
    connect(&watcher_, &DataFileWatcher::mayHaveChanged, this, &OutsideChanges::mayHaveChanged);
}

void OutsideChanges::Watch(const std::string& path) {
    watcher_.Watch(path);
}

void OutsideChanges::Remember(const std::string& path, std::optional<std::string_view> bytes,
                              std::optional<FileStamp> stamp) {
    known_ = KnownFile::Of(
        path, bytes ? std::optional(std::vector<std::string_view>{*bytes}) : std::nullopt, stamp);
}

OutsideChanges::TakenIn OutsideChanges::TakeIn(const std::string& path, const DataText& baseText,
                                               bool atSave) {
    TakenIn taken;
    if (busy_) {
        return taken;
    }
    const BusyScope busy(busy_);
    const std::optional<FileStamp> stamp = StampOf(path);
    if (!(stamp && path == known_.path && known_.stamp == stamp)) {
        const FileText file = ReadFileText(path);
        if (file.outcome == LoadOutcome::kMissing) {
            // Deleted by someone else: the notes on the screen are written again.
            taken.writeNeeded = path == known_.path && known_.exists;
            Remember(path, std::nullopt, std::nullopt);
        } else if (file.outcome == LoadOutcome::kRead && known_.Holds(path, file.text)) {
            known_.stamp = stamp;
        } else if (file.outcome == LoadOutcome::kRead) {
            const DataFileContents theirs = ParseDataFile(file.text);
            if (theirs.damaged()) {
                // A file still being written reads as cut short: it is read again once it has
                // stayed as it is for a moment.
                if (!atSave && damagedStamp_ != stamp) {
                    damagedStamp_ = stamp;
                    damagedSettle_.start();
                    return taken;
                }
                damagedStamp_.reset();
                KeepDamagedAside(path, theirs.error);
                Remember(path, file.text, stamp);
                taken.writeNeeded = true;
            } else {
                const std::vector<NoteRecord> base =
                    path == known_.path && known_.exists && baseText.bytes() > 0
                        ? ParseDataFile(baseText.Joined()).records
                        : std::vector<NoteRecord>{};
                const ShownNotes shown = TakeShownNotes();
                const MergeResult result =
                    MergeNotes(base, theirs.records, shown.records, shown.editing);
                ShowMergedNotes(result, shown, settings_);
                Remember(path, file.text, stamp);
                taken.theirsText = DataFileTextPieces(theirs.records);
                taken.writeNeeded = !SameDataFileText(result.Records(), theirs.records);
            }
        }
    }
    if (MergeConflictCopies(path)) {
        taken.writeNeeded = true;
    }
    return taken;
}

void OutsideChanges::KeepDamagedAside(const std::string& path, const std::string& error) {
    const Result<std::string> kept = KeepDamagedFile(path);
    std::string message =
        "他から書き換えられたデータファイル " + path + " を読み込めません。\n" + error + "\n\n";
    // Each file kept aside is news; one that could not be kept is told once.
    const std::string situation = kept ? *kept : kept.error();
    if (kept) {
        message += "そのファイルを " + *kept +
                   " に残しました。画面のメモは次の保存でデータファイルに書き込みます。";
    } else {
        message += kept.error();
    }
    reporter_.Tell(Reporter::Notice::kDamagedFileKept, situation, message);
}

bool OutsideChanges::MergeConflictCopies(const std::string& path) {
    std::string merged;
    for (const std::string& copy : ConflictCopiesOf(path)) {
        const FileText file = ReadFileText(copy);
        if (file.outcome != LoadOutcome::kRead) {
            continue;
        }
        const DataFileContents theirs = ParseDataFile(file.text);
        if (theirs.damaged()) {
            continue;
        }
        // What the copy and the notes once shared is not known: every note of either stays,
        // the same note once.
        const ShownNotes shown = TakeShownNotes();
        ShowMergedNotes(MergeNotes({}, theirs.records, shown.records, shown.editing), shown,
                        settings_);
        const std::optional<std::string> aside = RenameAside(copy);
        merged += "\n" + copy + (aside ? " → " + *aside : "");
    }
    if (merged.empty()) {
        return false;
    }
    // The copies are renamed aside, so every merge is of copies not told before.
    reporter_.Tell(Reporter::Notice::kConflictCopyMerged, merged,
                   "同期サービスが残した競合コピーのメモを取り込みました。取り込んだファイルは "
                   "\".merged\" を付けた名前で残してあります。\n" +
                       merged);
    return true;
}
