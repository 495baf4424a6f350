#include "records/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "core/file_access.h"
#include "core/file_lock.h"
#include "core/file_names.h"
#include "core/number_fields.h"
#include "core/text_encoding.h"
#include "records/line_reader.h"

namespace {

// Told only when the file changed under every try of a save.
constexpr const char* kChangedMeanwhile = "保存するたびにほかのプログラムが書き換えています";

// A hard link keeps the old file as it is at no cost; where links are not supported, a copy.
Status LinkOrCopy(const std::string& from, const std::string& to) {
    Status linked = LinkFile(from, to);
    // Only where the file system has no links; a full disk or an existing name is a failure.
    const bool noLinks = errno == EPERM || errno == EOPNOTSUPP || errno == EXDEV ||
                         errno == EMLINK || errno == ENOSYS;
    if (linked || !noLinks) {
        return linked;
    }
    return CopyToNewFile(from, to);
}

Status MakeBackup(const std::string& path) {
    const std::string backup = DataBackupPath(path);
    // A data file that already ends in ".bak" would be removed as its own old backup.
    if (backup == path) {
        return Status::Ok();
    }
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT) {
        return Error{CannotWriteMessage(backup, errno)};
    }
    return LinkOrCopy(path, backup);
}

Status SavePieces(const std::string& path, const std::vector<std::string_view>& pieces,
                  std::size_t size, bool makeBackup, std::size_t maxBytes) {
    if (size > maxBytes) {
        return Error{CannotWriteMessage(path, TooLargeReason(maxBytes))};
    }
    const std::function<Status()> backup = [&] {
        return makeBackup && IsRegularFile(path) ? MakeBackup(path) : Status::Ok();
    };
    return ReplaceFileWithPieces(path, pieces, backup);
}

bool RestIsBlank(LineReader& reader) {
    while (!reader.AtEnd()) {
        if (!reader.ReadLine().empty()) {
            return false;
        }
    }
    return true;
}

// Blank lines, then the trailer or nothing. False for anything else.
bool ReadAfterRecords(LineReader& reader, DataFileContents& contents) {
    while (!reader.AtEnd()) {
        const std::string_view line = reader.ReadRawLine();
        if (line.empty()) {
            continue;
        }
        if (line != kTrailerMarker) {
            return false;
        }
        ReadTrailer trailer = ParseTrailer(reader, contents.records);
        contents.trailer = trailer.state;
        contents.identities = std::move(trailer.identities);
        contents.changedOutside = std::move(trailer.changedOutside);
        return RestIsBlank(reader);
    }
    return true;
}

}  // namespace

NoteIdentities IdentitiesOf(const DataFileContents& contents, MachineId machine) {
    if (contents.trailer != TrailerState::kFits) {
        return IdentitiesFromContent(contents.records);
    }
    NoteIdentities identities = contents.identities;
    VersionOutsideChanges(identities, contents.changedOutside, machine);
    return identities;
}

std::vector<std::uint64_t> RecordHashes(const std::vector<NoteRecord>& records) {
    std::vector<std::uint64_t> hashes;
    hashes.reserve(records.size());
    for (const NoteRecord& record : records) {
        hashes.push_back(RecordHash(record));
    }
    return hashes;
}

std::string ExtraDataMessage(std::size_t counted) {
    return "データファイルには件数行の " + std::to_string(counted) +
           " 件より後にもデータがあります";
}

std::string TooLargeDataFileMessage(const std::string& path, std::size_t maxBytes,
                                    std::size_t notesRead) {
    return QuotedInMessage(path, kQuotedPathBytes) + " は上限の " + std::to_string(maxBytes >> 20) +
           " MB より大きいため、先頭の " + std::to_string(notesRead) +
           " 件のメモだけを読み込みました";
}

DataFileContents ReadDataFile(const std::string& path, std::size_t maxBytes) {
    return DataFileContentsOf(path, ReadFileStart(path, maxBytes), maxBytes);
}

DataFileContents DataFileContentsOf(const std::string& path, const FileText& file,
                                    std::size_t maxBytes) {
    DataFileContents contents;
    if (file.outcome != LoadOutcome::kRead) {
        contents.outcome = file.outcome;
        contents.error = file.error;
        return contents;
    }
    if (!file.cut) {
        return ParseDataFile(file.text);
    }
    // Whole lines only: a character cut in two would make a UTF-8 file look like Shift JIS.
    const std::size_t lineEnd = file.text.rfind('\n');
    contents = ParseDataFile(
        std::string_view(file.text).substr(0, lineEnd == std::string::npos ? 0 : lineEnd + 1));
    // The record the bound cut through may still convert, short of its last lines; a record
    // that failed, or data after the counted ones, shows that every record read lies whole
    // before the cut.
    if (contents.error.empty() && !contents.records.empty()) {
        contents.records.pop_back();
    }
    contents.trailer = TrailerState::kNone;
    contents.identities = {};
    contents.changedOutside.clear();
    contents.error = TooLargeDataFileMessage(path, maxBytes, contents.records.size());
    return contents;
}

DataFileContents ParseDataFile(std::string_view text) {
    DataFileContents contents;
    contents.outcome = LoadOutcome::kRead;
    // Always rewritten whole, so one writer wrote all of it.
    text = WithoutUtf8Bom(text);
    LineReader reader(text, UnitEncodingOf(text));
    const Result<std::int32_t> count = StrToInt(reader.ReadLine());
    if (!count) {
        contents.error = count.error() + " (件数行、1 行目)";
        return contents;
    }
    // Records are added as they are read; a count beyond them ends at the first missing one.
    for (std::int32_t i = 0; i < *count; ++i) {
        std::size_t failedLine = 0;
        Result<NoteRecord> record = ReadNoteRecord(reader, &failedLine);
        if (!record) {
            contents.error =
                RecordErrorAt(record.error(), static_cast<std::size_t>(i) + 1, failedLine);
            break;
        }
        contents.records.push_back(std::move(record).value());
    }
    // Records beyond the count would be destroyed by the next save without a word.
    if (contents.error.empty() && !ReadAfterRecords(reader, contents)) {
        contents.error = ExtraDataMessage(contents.records.size());
    }
    return contents;
}

std::string DataFileCountLine(std::size_t records) {
    return FormatInt(static_cast<std::int64_t>(records), 0) + "\r\n";
}

std::string DataFileText(const std::vector<NoteRecord>& records) {
    std::string text = DataFileCountLine(records.size());
    for (const NoteRecord& record : records) {
        AppendNoteRecord(text, record);
    }
    return text;
}

DataText::DataText(std::string whole) {
    Append(std::move(whole));
}

void DataText::Append(Piece piece) {
    size_ += piece->size();
    pieces_.push_back(std::move(piece));
}

void DataText::Append(std::string piece) {
    Append(std::make_shared<const std::string>(std::move(piece)));
}

std::vector<std::string_view> DataText::Views() const {
    std::vector<std::string_view> views;
    views.reserve(pieces_.size());
    for (const Piece& piece : pieces_) {
        views.emplace_back(*piece);
    }
    return views;
}

std::string DataText::Joined() const {
    std::string whole;
    whole.reserve(size_);
    for (const Piece& piece : pieces_) {
        whole += *piece;
    }
    return whole;
}

bool operator==(const DataText& a, const DataText& b) {
    if (a.size_ != b.size_) {
        return false;
    }
    std::size_t i = 0;
    std::size_t j = 0;
    std::string_view left;
    std::string_view right;
    // Walks both texts at once; a piece the two share is skipped whole when both are at its start.
    while (true) {
        if (left.empty() && right.empty()) {
            while (i < a.pieces_.size() && j < b.pieces_.size() && a.pieces_[i] == b.pieces_[j]) {
                ++i;
                ++j;
            }
        }
        while (left.empty() && i < a.pieces_.size()) {
            left = *a.pieces_[i++];
        }
        while (right.empty() && j < b.pieces_.size()) {
            right = *b.pieces_[j++];
        }
        if (left.empty() || right.empty()) {
            return left.empty() && right.empty();
        }
        const std::size_t n = std::min(left.size(), right.size());
        if (left.substr(0, n) != right.substr(0, n)) {
            return false;
        }
        left.remove_prefix(n);
        right.remove_prefix(n);
    }
}

DataText DataFileTextPieces(const std::vector<NoteRecord>& records) {
    DataText text(DataFileCountLine(records.size()));
    for (const NoteRecord& record : records) {
        std::string piece;
        AppendNoteRecord(piece, record);
        text.Append(std::move(piece));
    }
    return text;
}

DataText DataFileTextPieces(const std::vector<NoteRecord>& records,
                            const NoteIdentities& identities) {
    DataText text = DataFileTextPieces(records);
    std::vector<std::uint64_t> hashes;
    hashes.reserve(records.size());
    // The pieces after the count line are the records' texts.
    for (std::size_t i = 1; i < text.pieceList().size(); ++i) {
        hashes.push_back(RecordTextHash(*text.pieceList()[i]));
    }
    text.Append(TrailerText(hashes, identities));
    return text;
}

std::string DataFileText(const std::vector<NoteRecord>& records, const NoteIdentities& identities) {
    return DataFileTextPieces(records, identities).Joined();
}

bool SameDataFileText(const std::vector<NoteRecord>& a, const std::vector<NoteRecord>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Equal records give equal texts; unequal ones may too, their numbers kept to the fields.
        if (a[i] == b[i]) {
            continue;
        }
        std::string left;
        std::string right;
        AppendNoteRecord(left, a[i]);
        AppendNoteRecord(right, b[i]);
        if (left != right) {
            return false;
        }
    }
    return true;
}

std::string DataBackupPath(const std::string& path) {
    return ChangeFileExt(path, ".bak");
}

Status SaveDataFile(const std::string& path, const std::vector<NoteRecord>& records,
                    bool makeBackup) {
    return SaveDataFileText(path, DataFileText(records), makeBackup);
}

Status SaveDataFileText(const std::string& path, std::string_view text, bool makeBackup,
                        std::size_t maxBytes) {
    return SavePieces(path, {text}, text.size(), makeBackup, maxBytes);
}

Status SaveDataFileText(const std::string& path, const DataText& text, bool makeBackup,
                        std::size_t maxBytes) {
    return SavePieces(path, text.Views(), text.bytes(), makeBackup, maxBytes);
}

GuardedSave SaveDataFileTextIfAsKnown(const std::string& path, const DataText& text,
                                      bool makeBackup, const std::function<bool()>& asKnown) {
    GuardedSave saved;
    // What the reader would refuse is not written: the file the user has stays.
    if (text.bytes() > kMaxFileBytes) {
        saved.status = Error{CannotWriteMessage(path, TooLargeReason(kMaxFileBytes))};
        return saved;
    }
    const std::string folder = ExtractFilePath(ResolvedPath(path));
    FileDescriptor folderFd(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Where the folder cannot be locked (some network file systems), the look just before the
    // rename still keeps others' changes from all but a race of a moment.
    std::optional<ExclusiveLock> lock;
    if (folderFd.valid()) {
        lock.emplace(folderFd.get());
    }
    if (lock && lock->busy()) {
        saved.status = Error{CannotWriteMessage(path, LockedReason(folderFd.get()))};
        return saved;
    }
    saved.status = ReplaceFileWithPieces(path, text.Views(), [&] {
        if (!asKnown()) {
            saved.changedOnDisk = true;
            return Status(Error{CannotWriteMessage(path, kChangedMeanwhile)});
        }
        return makeBackup && IsRegularFile(path) ? MakeBackup(path) : Status::Ok();
    });
    if (saved.status) {
        saved.stamp = StampOf(path);
    }
    return saved;
}

Result<std::string> KeepDamagedFile(const std::string& path) {
    for (int n = 1; n <= 9999; ++n) {
        const std::string kept = path + ".damaged-" + std::to_string(n);
        struct stat st {};
        if (::lstat(kept.c_str(), &st) == 0) {
            continue;
        }
        // What could not be read may hold private notes: the copy is the user's alone. A link
        // shares the file's mode, so only a file no one else may read is linked.
        struct stat source {};
        const bool readByOthers = ::stat(path.c_str(), &source) != 0 || (source.st_mode & 077) != 0;
        // Creating the name fails when it came into being meanwhile: then try the next one.
        Status status = readByOthers ? CopyToNewFile(path, kept, 0600) : LinkOrCopy(path, kept);
        if (status) {
            return kept;
        }
        if (::lstat(kept.c_str(), &st) != 0) {
            return Error{status.error()};
        }
    }
    return Error{CannotWriteMessage(path + ".damaged-*", EEXIST)};
}
