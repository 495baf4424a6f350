#include "records/history_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <unordered_map>

#include "core/file_access.h"
#include "core/file_lock.h"
#include "core/file_names.h"
#include "core/text_encoding.h"
#include "records/line_reader.h"
#include "records/note_version.h"

namespace {

// Why a regular file took only part of a write: its size limit, or a full disk.
int ShortWriteError(off_t end) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(end) >= limit.rlim_cur) {
        return EFBIG;
    }
    return ENOSPC;
}

// Removes the count bytes that the last append through fd added, unless another writer has
// appended after them: its record must stay.
void TakeBack(int fd, off_t count) {
    // O_APPEND leaves the offset at the end of what this write added.
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    struct stat st {};
    if (end >= count && ::fstat(fd, &st) == 0 && st.st_size == end &&
        ::ftruncate(fd, end - count) == 0) {
        ::fsync(fd);
    }
}

// Appends text at the end in one write, so that the records of two writers never interleave.
// A write that fails is taken back, so no half record stays behind.
Status AppendWhole(const std::string& path, int fd, std::string_view text) {
    // The size another writer's append shows while it is under way can end inside its record:
    // the look at the last line end below waits for that append to finish.
    const ExclusiveLock lock(fd);
    if (lock.busy()) {
        return Error{CannotWriteMessage(path, LockedReason(fd))};
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return Error{CannotWriteMessage(path, errno)};
    }
    std::string data;
    // A last line without its line end would run into the new record's count line. The bytes
    // before the end are read to tell a file that holds only a byte-order mark, which reads as
    // empty and must not gain an empty first line.
    char tail[3] = {'\n', '\n', '\n'};
    const off_t from = st.st_size < 3 ? 0 : st.st_size - 3;
    const auto got = static_cast<std::size_t>(st.st_size - from);
    if (got > 0 && ::pread(fd, tail, got, from) != static_cast<ssize_t>(got)) {
        return Error{CannotReadMessage(path, errno)};
    }
    const char last = got > 0 ? tail[got - 1] : '\n';
    const bool onlyMark = st.st_size == 3 && WithoutUtf8Bom(std::string_view(tail, 3)).empty();
    // A lone CR needs only its LF; another CR would stay in the last line.
    if (last == '\r') {
        data = "\n";
    } else if (last != '\n' && !onlyMark) {
        data = "\r\n";
    }
    data += text;
    const long written = WriteOnce(fd, data);
    int errorNumber = errno;
    bool failed = written != static_cast<long>(data.size());
    if (failed && written >= 0) {
        errorNumber = ShortWriteError(::lseek(fd, 0, SEEK_CUR));
    }
    if (!failed && SyncFile(fd) != 0) {
        failed = true;
        errorNumber = errno;
    }
    if (failed) {
        if (written > 0) {
            TakeBack(fd, static_cast<off_t>(written));
        }
        return Error{CannotWriteMessage(path, errorNumber)};
    }
    return Status::Ok();
}

}  // namespace

HistoryEntry HistoryEntryOf(const NoteRecord& record) {
    HistoryEntry entry;
    for (const std::string& line : record.lines) {
        if (entry.caption.empty() && !line.empty()) {
            entry.caption = line;
        }
        entry.text += line;
        entry.text += "\r\n";
    }
    if (entry.caption.empty()) {
        entry.caption = kNoTextCaption;
    }
    static_cast<NoteLook&>(entry) = record;
    // The style an entry shows is the one its flags store.
    entry.font.style = LoadedFontStyle(record.flags);
    entry.flags = record.flags;
    return entry;
}

HistoryContents ReadHistory(const std::string& path) {
    HistoryContents contents;
    FileText file = ReadFileText(path);
    if (file.outcome != LoadOutcome::kRead) {
        contents.outcome = file.outcome;
        contents.error = std::move(file.error);
        return contents;
    }
    return ParseHistory(file.text);
}

HistoryContents ParseHistory(std::string_view text) {
    HistoryContents contents;
    contents.outcome = LoadOutcome::kRead;
    // Records are appended by whichever program kept them: each decides its own encoding.
    LineReader reader(WithoutUtf8Bom(text));
    while (!reader.AtEnd()) {
        std::size_t failedLine = 0;
        const Result<NoteRecord> record = ReadNoteRecord(reader, &failedLine);
        if (!record) {
            contents.error = RecordErrorAt(record.error(), contents.entries.size() + 1, failedLine);
            break;
        }
        contents.entries.push_back(HistoryEntryOf(*record));
    }
    return contents;
}

std::string HistoryBackupPath(const std::string& historyPath) {
    return ChangeFileExt(historyPath, ".lbk");
}

Status AppendToHistory(const std::string& historyPath, const NoteRecord& record, bool backupSwitch,
                       std::size_t maxBytes) {
    std::string text;
    AppendNoteRecord(text, record);
    if (text.size() > maxBytes) {
        return Error{CannotWriteMessage(historyPath, TooLargeReason(maxBytes))};
    }

    // A link whose file is not there yet (a folder that comes and goes) gets the file where it
    // points, as the data file's saves do; another user's link in a shared folder is not followed.
    const std::string createdAt =
        IsDanglingLink(historyPath) && !IsForeignLinkInSharedFolder(historyPath)
            ? ResolvedPath(historyPath)
            : historyPath;
    // Open for reading too: another copy may append before this one takes the lock, and the
    // look at the last line end then reads what it wrote.
    FileDescriptor created(
        ::open(createdAt.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (created.valid()) {
        Status appended = AppendWhole(historyPath, created.get(), text);
        if (appended && !created.Close()) {
            appended = Error{CannotWriteMessage(historyPath, errno)};
        }
        // A file this call made and could not fill is not left behind, unless another writer
        // has put its record there meanwhile.
        struct stat st {};
        if (!appended && ::stat(createdAt.c_str(), &st) == 0 && st.st_size == 0) {
            ::unlink(createdAt.c_str());
        }
        return appended;
    }
    if (errno != EEXIST) {
        return Error{CannotWriteMessage(historyPath, errno)};
    }

    FileDescriptor file(OpenRegularFile(historyPath, O_RDWR | O_APPEND));
    if (!file.valid()) {
        return Error{CannotWriteMessage(historyPath, errno)};
    }
    // Read while no other copy is appending, so its record is seen whole.
    const ExclusiveLock lock(file.get());
    if (lock.busy()) {
        return Error{CannotWriteMessage(historyPath, LockedReason(file.get()))};
    }
    const FileText old = ReadFileText(historyPath, maxBytes);
    if (old.outcome == LoadOutcome::kRead && old.text.size() + text.size() > maxBytes) {
        return Error{CannotWriteMessage(historyPath, TooLargeReason(maxBytes))};
    }
    if (old.outcome != LoadOutcome::kRead) {
        return Error{old.outcome == LoadOutcome::kCannotOpen
                         ? old.error
                         : CannotReadMessage(historyPath, ENOENT)};
    }
    // Records are found only by reading the ones before them: a record after a damaged one
    // could never be chosen, so the note is not kept there. Without the lock, an end that does
    // not read may be another copy's append under way, not damage.
    if (const HistoryContents contents = ParseHistory(old.text);
        lock.held() && !contents.error.empty()) {
        return Error{CannotWriteMessage(historyPath,
                                        std::string(kAfterDamagedRecord) + ": " + contents.error)};
    }
    if (backupSwitch) {
        const Status backup = ReplaceFile(HistoryBackupPath(historyPath), old.text);
        if (!backup) {
            return backup;
        }
    }
    const Status appended = AppendWhole(historyPath, file.get(), text);
    if (!appended) {
        return appended;
    }
    if (!file.Close()) {
        return Error{CannotWriteMessage(historyPath, errno)};
    }
    return Status::Ok();
}

HistoryUnion HistoryUnionOf(const std::vector<NoteRecord>& ours,
                            const std::vector<NoteRecord>& copy, std::size_t oursBytes,
                            std::size_t maxBytes) {
    std::unordered_map<std::uint64_t, std::vector<const NoteRecord*>> held;
    for (const NoteRecord& record : ours) {
        held[RecordHash(record)].push_back(&record);
    }
    HistoryUnion result;
    std::size_t bytes = oursBytes;
    for (const NoteRecord& record : copy) {
        auto& same = held[RecordHash(record)];
        const auto found = std::find_if(same.begin(), same.end(),
                                        [&](const NoteRecord* r) { return *r == record; });
        if (found != same.end()) {
            same.erase(found);
            continue;
        }
        std::string text;
        AppendNoteRecord(text, record);
        bytes += text.size();
        if (bytes > maxBytes) {
            return {{}, true};
        }
        result.append.push_back(record);
    }
    return result;
}

namespace {

// Every record of a history text; false when one does not convert.
bool ParseRecords(std::string_view text, std::vector<NoteRecord>& records) {
    LineReader reader(WithoutUtf8Bom(text));
    while (!reader.AtEnd()) {
        Result<NoteRecord> record = ReadNoteRecord(reader, nullptr);
        if (!record) {
            return false;
        }
        records.push_back(std::move(record).value());
    }
    return true;
}

}  // namespace

HistoryCopyTaken TakeInHistoryCopy(const std::string& historyPath, const std::string& copyPath,
                                   std::size_t maxBytes) {
    HistoryCopyTaken taken;
    const FileText copyFile = ReadFileText(copyPath);
    std::vector<NoteRecord> copy;
    if (copyFile.outcome != LoadOutcome::kRead || !ParseRecords(copyFile.text, copy)) {
        taken.unreadable = true;
        taken.status = Error{copyFile.outcome == LoadOutcome::kCannotOpen
                                 ? copyFile.error
                                 : CannotReadMessage(copyPath, kAfterDamagedRecord)};
        return taken;
    }
    // The history is made when it is missing, readable by the user only.
    if (FileDescriptor made(
            ::open(historyPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        !made.valid() && errno != EEXIST) {
        taken.status = Error{CannotWriteMessage(historyPath, errno)};
        return taken;
    }
    FileDescriptor file(OpenRegularFile(historyPath, O_RDWR | O_APPEND));
    if (!file.valid()) {
        taken.status = Error{CannotWriteMessage(historyPath, errno)};
        return taken;
    }
    const ExclusiveLock lock(file.get());
    if (lock.busy()) {
        taken.status = Error{CannotWriteMessage(historyPath, LockedReason(file.get()))};
        return taken;
    }
    const FileText oursFile = ReadFileText(historyPath, maxBytes);
    std::vector<NoteRecord> ours;
    if (oursFile.outcome != LoadOutcome::kRead || !ParseRecords(oursFile.text, ours)) {
        taken.status = Error{oursFile.outcome == LoadOutcome::kCannotOpen
                                 ? oursFile.error
                                 : CannotWriteMessage(historyPath, kAfterDamagedRecord)};
        return taken;
    }
    const HistoryUnion joined = HistoryUnionOf(ours, copy, oursFile.text.size(), maxBytes);
    if (joined.tooLarge) {
        taken.tooLarge = true;
        taken.status = Error{CannotWriteMessage(historyPath, TooLargeReason(maxBytes))};
        return taken;
    }
    std::string text;
    for (const NoteRecord& record : joined.append) {
        AppendNoteRecord(text, record);
    }
    if (!text.empty()) {
        taken.status = AppendWhole(historyPath, file.get(), text);
    }
    if (taken.status) {
        taken.appended = joined.append.size();
    }
    return taken;
}
