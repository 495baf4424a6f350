#include "app/outside_changes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <filesystem>
#include <functional>
#include <vector>

#include "app/merged_notes.h"
#include "app/note_versions.h"
#include "app/reporter.h"
#include "core/bytes_hash.h"
#include "core/file_names.h"
#include "core/program_paths.h"
#include "records/data_file.h"
#include "records/file_copies.h"
#include "records/history_file.h"
#include "records/identity_merge.h"
#include "settings/settings_readers.h"
#include "settings/settings_source.h"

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
    // For a copy named "x" the names tried are "x.merged", "x.merged-2" and so on up to
    // "x.merged-999"; nullopt when none could be used.
    for (int n = 1; n <= 999; ++n) {
        const std::string aside = copy + ".merged" + (n == 1 ? "" : "-" + std::to_string(n));
        struct stat st {};
        // lstat does not follow links, so a dangling link also counts as a taken name.
        if (::lstat(aside.c_str(), &st) == 0) {
            continue;
        }
        // A link, then the old name removed: an existing name is never replaced.
        if (::link(copy.c_str(), aside.c_str()) == 0) {
            ::unlink(copy.c_str());
            return aside;
        }
        // EEXIST means the name was taken after the lstat, so the next number is tried. Another
        // error would not go away with a different name.
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::uint64_t HashOfBytes(std::string_view bytes) {
    BytesHash hash;
    hash.Add(bytes);
    return hash.Value();
}

std::filesystem::path FolderOf(const std::string& path) {
    const std::filesystem::path data(path);
    return data.has_parent_path() ? data.parent_path() : std::filesystem::path(".");
}

std::vector<std::string> ConflictCopiesOf(const std::string& path) {
    std::vector<std::string> copies;
    const std::string dataName = std::filesystem::path(path).filename().string();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(FolderOf(path), error)) {
        const std::string name = entry.path().filename().string();
        // A save's own outside copies are merged alike.
        if ((IsConflictCopyName(name, dataName) || IsOutsideCopyName(name, dataName)) &&
            entry.is_regular_file(error)) {
            copies.push_back(entry.path().string());
        }
    }
    // The oldest names first, so that a few at a time come in a steady order.
    std::sort(copies.begin(), copies.end());
    return copies;
}

// Copies merged earlier and renamed aside: "<copy>.merged" and "<copy>.merged-N".
std::vector<KeptCopy> MergedCopiesBeside(const std::string& copy) {
    std::vector<KeptCopy> kept;
    const std::filesystem::path folder = FolderOf(copy);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        const std::size_t at = name.rfind(".merged");
        if (at == std::string::npos || !entry.is_regular_file(error)) {
            continue;
        }
        const std::string full = entry.path().string();
        struct stat st {};
        if (::lstat(full.c_str(), &st) != 0) {
            continue;
        }
        const FileText text = ReadFileStart(full);
        kept.push_back({full, HashOfBytes(text.text),
                        static_cast<std::uint64_t>(st.st_ctim.tv_sec) * 1'000'000'000u +
                            static_cast<std::uint64_t>(st.st_ctim.tv_nsec)});
    }
    return kept;
}

std::string WaitedMessage(const DataFileContents& contents) {
    return contents.error.empty() ? std::string("メモの識別情報が途中で切れています。")
                                  : contents.error;
}

}  // namespace

OutsideChanges::OutsideChanges(SettingsSource& settings, NoteVersions& versions, Reporter& reporter,
                               QObject* parent)
    : QObject(parent), settings_(settings), versions_(versions), reporter_(reporter) {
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

OutsideChanges::TakenIn OutsideChanges::TakeIn(const std::string& path) {
    TakenIn taken;
    if (busy_) {
        return taken;
    }
    const BusyScope busy(busy_);
    const std::optional<FileStamp> stamp = StampOf(path);
    if (!(stamp && path == known_.path && known_.stamp == stamp)) {
        // Read within the same bound as at the start: a larger file is damaged, kept aside.
        const FileText file = ReadFileStart(path);
        if (file.outcome == LoadOutcome::kMissing) {
            // Deleted by someone else: the notes on the screen are written again.
            taken.writeNeeded = path == known_.path && known_.exists;
            Remember(path, std::nullopt, std::nullopt);
        } else if (file.outcome == LoadOutcome::kRead && !file.cut &&
                   known_.Holds(path, file.text)) {
            known_.stamp = stamp;
        } else if (file.outcome == LoadOutcome::kRead) {
            const DataFileContents theirs = DataFileContentsOf(path, file);
            if (theirs.damaged() || theirs.trailer == TrailerState::kIncomplete) {
                // A file still being written reads as cut short: it is kept aside only once it
                // has stayed as it is for a moment, a save waiting meanwhile.
                if (damagedStamp_ != stamp) {
                    damagedStamp_ = stamp;
                    damagedSince_.start();
                }
                if (damagedSince_.elapsed() < kDamagedSettleMs) {
                    if (!damagedSettle_.isActive()) {
                        damagedSettle_.start();
                    }
                    taken.stillBeingWritten = true;
                    return taken;
                }
                damagedStamp_.reset();
                KeepDamagedAside(path, WaitedMessage(theirs));
                Remember(path, file.text, stamp);
                taken.writeNeeded = true;
            } else {
                damagedStamp_.reset();
                reporter_.Settled(Reporter::Notice::kDamagedFileKept);
                const NoteIdentities identities = IdentitiesOf(theirs, versions_.machine());
                const NoteSide side = SideOf(theirs.records, identities);
                taken.writeNeeded = Merge(side) || !theirs.changedOutside.empty();
                Remember(path, file.text, stamp);
                taken.theirs = FileNotesOf(RecordHashes(theirs.records), identities);
            }
        }
    }
    // A rename put a new file in place: its watch is armed again.
    watcher_.Watch(path);
    if (MergeConflictCopies(path)) {
        taken.writeNeeded = true;
    }
    TakeInHistoryCopies();
    return taken;
}

void OutsideChanges::TakeInHistoryCopies() {
    const std::string history = HistoryFilePath(settings_.File(), ProgramFilesBase());
    const std::string historyName = std::filesystem::path(history).filename().string();
    std::vector<std::string> copies;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(FolderOf(history), error)) {
        const std::string name = entry.path().filename().string();
        if (IsConflictCopyName(name, historyName) && entry.is_regular_file(error) &&
            !historyStuck_.contains(entry.path().string())) {
            copies.push_back(entry.path().string());
        }
    }
    std::sort(copies.begin(), copies.end());
    if (copies.size() > kCopiesAtOnce) {
        copies.resize(kCopiesAtOnce);
        QTimer::singleShot(0, this, &OutsideChanges::mayHaveChanged);
    }
    for (const std::string& copy : copies) {
        const HistoryCopyTaken taken = TakeInHistoryCopy(history, copy);
        if (taken.status) {
            // Every record it held is in the history now.
            ::unlink(copy.c_str());
            continue;
        }
        if (taken.tooLarge) {
            historyStuck_.insert(copy);
            reporter_.Tell(Reporter::Notice::kHistoryCopyKept, "too large",
                           "同期サービスが残した履歴ファイルの競合コピー " + copy +
                               " を取り込むと、履歴ファイルが上限の " +
                               std::to_string(kMaxFileBytes >> 20) +
                               " MB を超えます。コピーはそのまま残しました。");
        } else if (taken.unreadable) {
            historyStuck_.insert(copy);
        }
        // Anything else (the history locked for a moment) is tried at the next look.
    }
}

bool OutsideChanges::Merge(const NoteSide& theirs) {
    const ShownNotes shown = TakeShownNotes(versions_);
    const IdentityMerge merged = MergeByIdentity(shown.side, theirs, shown.editing);
    versions_.SetTombstones(merged.tombstones);
    const std::vector<std::string> missing = ShowMergedNotes(merged, shown, settings_, versions_);
    reporter_.TellMissingPictures(missing);
    return !NothingToWrite(theirs, merged.Side());
}

void OutsideChanges::KeepDamagedAside(const std::string& path, const std::string& error) {
    const Result<std::string> kept = KeepDamagedFile(path);
    std::string message =
        "他から書き換えられたデータファイル " + path + " を読み込めません。\n" + error + "\n\n";
    // A writer that damages the file again and again is told of once, until a file that reads
    // cleanly comes; one that could not be kept is told once.
    const std::string situation = kept ? std::string("kept") : kept.error();
    if (kept) {
        message += "そのファイルを " + *kept +
                   " に残しました。画面のメモは次の保存でデータファイルに書き込みます。";
    } else {
        message += kept.error();
    }
    reporter_.Tell(Reporter::Notice::kDamagedFileKept, situation, message);
}

bool OutsideChanges::MergeConflictCopies(const std::string& path) {
    std::size_t taken = 0;
    bool more = false;
    for (const std::string& copy : ConflictCopiesOf(path)) {
        if (copiesStuck_.contains(copy) ||
            std::find(copiesMerged_.begin(), copiesMerged_.end(), copy) != copiesMerged_.end()) {
            continue;
        }
        if (taken == kCopiesAtOnce) {
            more = true;
            break;
        }
        const FileText file = ReadFileStart(copy);
        if (file.outcome != LoadOutcome::kRead) {
            continue;
        }
        // A copy that does not read whole is left alone: what it holds is not known.
        const DataFileContents theirs = DataFileContentsOf(copy, file);
        if (theirs.damaged() || theirs.trailer == TrailerState::kIncomplete) {
            continue;
        }
        ++taken;
        Merge(SideOf(theirs.records, IdentitiesOf(theirs, versions_.machine())));
        // Put aside only once the data file holds what it held: a crash before leaves it to be
        // merged again at the next start.
        copiesMerged_.push_back(copy);
    }
    if (more) {
        QTimer::singleShot(0, this, &OutsideChanges::mayHaveChanged);
    }
    return taken > 0;
}

void OutsideChanges::CopiesSaved(const std::vector<std::string>& copies) {
    std::vector<std::string> putAside;
    for (const std::string& copy : copies) {
        const auto found = std::find(copiesMerged_.begin(), copiesMerged_.end(), copy);
        if (found == copiesMerged_.end()) {
            continue;
        }
        copiesMerged_.erase(found);
        if (PutAside(copy)) {
            putAside.push_back(copy);
        }
    }
    if (putAside.empty()) {
        return;
    }
    // Told once a run: a sync service that leaves copies all the time is no news each time.
    std::string list;
    for (const std::string& copy : putAside) {
        list += "\n" + copy + ".merged";
    }
    reporter_.Tell(Reporter::Notice::kConflictCopyMerged, "merged",
                   "同期サービスが残した競合コピーのメモを取り込みました。取り込んだファイルは "
                   "\".merged\" を付けた名前で残してあります（最近の " +
                       std::to_string(kMaxKeptCopies) + " 個まで）。" + list);
}

bool OutsideChanges::PutAside(const std::string& copy) {
    const FileText file = ReadFileStart(copy);
    const CopyPlan plan = PlanKeptCopy(MergedCopiesBeside(copy), HashOfBytes(file.text));
    for (const std::string& old : plan.remove) {
        ::unlink(old.c_str());
    }
    if (plan.keep && RenameAside(copy)) {
        return true;
    }
    // Removed where its content is kept aside already; one that stays is not merged again.
    if (plan.keep || ::unlink(copy.c_str()) != 0) {
        copiesStuck_.insert(copy);
    }
    return false;
}
