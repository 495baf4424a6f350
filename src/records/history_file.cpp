#include "records/history_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/file_access.h"
#include "core/file_names.h"
#include "core/text_encoding.h"
#include "records/line_reader.h"

namespace {

// Appends text; a write that fails part-way is taken back, so no half record stays behind.
Status AppendWhole(const std::string& path, int fd, std::string_view text) {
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
    if (!WriteAll(fd, data) || SyncFile(fd) != 0) {
        const int errorNumber = errno;
        if (::ftruncate(fd, st.st_size) == 0) {
            ::fsync(fd);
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
    entry.width = record.width;
    entry.height = record.height;
    entry.color = record.color;
    entry.fontColor = record.fontColor;
    entry.fontSize = record.fontSize;
    entry.fontName = record.fontName;
    entry.flags = record.flags;
    entry.picturePath = record.picturePath;
    entry.fontStyle = LoadedFontStyle(record.flags);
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
        const Result<NoteRecord> record = ReadNoteRecord(reader);
        if (!record) {
            contents.error = record.error();
            break;
        }
        contents.entries.push_back(HistoryEntryOf(*record));
    }
    return contents;
}

std::string HistoryBackupPath(const std::string& historyPath) {
    return ChangeFileExt(historyPath, ".lbk");
}

Status AppendToHistory(const std::string& historyPath, const NoteRecord& record,
                       bool backupSwitch) {
    std::string text;
    AppendNoteRecord(text, record);

    FileDescriptor created(
        ::open(historyPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (created.valid()) {
        if (!WriteAll(created.get(), text) || SyncFile(created.get()) != 0 || !created.Close()) {
            const int errorNumber = errno;
            ::unlink(historyPath.c_str());
            return Error{CannotWriteMessage(historyPath, errorNumber)};
        }
        return Status::Ok();
    }
    if (errno != EEXIST) {
        return Error{CannotWriteMessage(historyPath, errno)};
    }

    if (backupSwitch) {
        const FileText old = ReadFileText(historyPath);
        if (old.outcome != LoadOutcome::kRead) {
            return Error{old.outcome == LoadOutcome::kCannotOpen
                             ? old.error
                             : CannotReadMessage(historyPath, ENOENT)};
        }
        const Status backup = ReplaceFile(HistoryBackupPath(historyPath), old.text);
        if (!backup) {
            return backup;
        }
    }

    FileDescriptor file(OpenRegularFile(historyPath, O_RDWR | O_APPEND));
    if (!file.valid()) {
        return Error{CannotWriteMessage(historyPath, errno)};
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
