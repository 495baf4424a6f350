#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_access.h"
#include "core/result.h"
#include "records/data_trailer.h"
#include "records/note_record.h"

// What reading the data file gave.
struct DataFileContents {
    LoadOutcome outcome = LoadOutcome::kMissing;
    std::vector<NoteRecord> records;  // kRead: the records read, up to a failing one
    std::string error;  // kCannotOpen: path and reason; kRead: the conversion error, if any
    // What the lines after the records said of the notes' identities (ParseTrailer). A file
    // over the bound or with a record that does not convert gives kNone.
    TrailerState trailer = TrailerState::kNone;
    NoteIdentities identities;                // kFits: one state per record
    std::vector<std::size_t> changedOutside;  // kFits: records changed outside the program

    bool damaged() const { return outcome == LoadOutcome::kRead && !error.empty(); }
};

// The identities of the notes read: the trailer's when it fits, those of records changed
// outside the program with a new version by machine; otherwise derived from their content.
NoteIdentities IdentitiesOf(const DataFileContents& contents, MachineId machine);
// RecordHash of each record.
std::vector<std::uint64_t> RecordHashes(const std::vector<NoteRecord>& records);

// The count line, then as many records as it says, stopping at the first that does not convert.
// After the last counted record, blank lines and the trailer (kTrailerMarker up to its end
// line); anything else makes the file damaged too, so records beyond the count are never lost. A
// file over maxBytes is damaged as well: its notes that lie whole within the first maxBytes are
// read, and the error tells so. The program writes no larger file (SaveDataFileText), so every file
// it wrote reads back whole.
DataFileContents ReadDataFile(const std::string& path, std::size_t maxBytes = kMaxFileBytes);
// The same from what ReadFileStart(path, maxBytes) gave.
DataFileContents DataFileContentsOf(const std::string& path, const FileText& file,
                                    std::size_t maxBytes = kMaxFileBytes);

// The same, from the file's bytes.
DataFileContents ParseDataFile(std::string_view text);

// The error of a file with data after its last counted record.
std::string ExtraDataMessage(std::size_t counted);
// The error of a file over the bound, of which the first notes were read.
std::string TooLargeDataFileMessage(const std::string& path, std::size_t maxBytes,
                                    std::size_t notesRead);

// The data file's text: the count line and every record.
std::string DataFileText(const std::vector<NoteRecord>& records);
// The same followed by the trailer of the notes' identities, one state per record.
std::string DataFileText(const std::vector<NoteRecord>& records, const NoteIdentities& identities);

// A data file's text as consecutive pieces (the count line, then one piece per record), each
// piece immutable and shared by all that hold it: the record texts a store keeps, the text last
// written and the save under way hold one copy of a large note, not one each.
class DataText {
  public:
    using Piece = std::shared_ptr<const std::string>;

    DataText() = default;
    explicit DataText(std::string whole);

    void Append(Piece piece);
    void Append(std::string piece);
    const std::vector<Piece>& pieceList() const { return pieces_; }
    std::size_t bytes() const { return size_; }
    std::vector<std::string_view> Views() const;
    std::string Joined() const;

    // The same bytes, wherever the pieces begin; shared pieces are not compared byte by byte.
    friend bool operator==(const DataText& a, const DataText& b);

  private:
    std::vector<Piece> pieces_;
    std::size_t size_ = 0;
};

// DataFileText in pieces.
DataText DataFileTextPieces(const std::vector<NoteRecord>& records);
// The same with the trailer as the last piece.
DataText DataFileTextPieces(const std::vector<NoteRecord>& records,
                            const NoteIdentities& identities);
// Whether the two give the same data file text, without making either whole.
bool SameDataFileText(const std::vector<NoteRecord>& a, const std::vector<NoteRecord>& b);
// The count line alone, for a text built record by record.
std::string DataFileCountLine(std::size_t records);

// Writes every record so that a complete data file exists at every moment. With makeBackup and
// an existing data file, that file is first kept as the backup (the ".bak" path). A failure
// names the file and the reason and leaves the previous data file as it was.
Status SaveDataFile(const std::string& path, const std::vector<NoteRecord>& records,
                    bool makeBackup);
// The same with the text already made. A text over maxBytes is refused, as the reader would
// refuse it, and the previous data file stays as it was.
Status SaveDataFileText(const std::string& path, std::string_view text, bool makeBackup,
                        std::size_t maxBytes = kMaxFileBytes);
Status SaveDataFileText(const std::string& path, const DataText& text, bool makeBackup,
                        std::size_t maxBytes = kMaxFileBytes);

// What a save that must not overwrite others' changes did.
struct GuardedSave {
    Status status;
    bool changedOnDisk = false;      // the file was not as known: nothing was written
    std::optional<FileStamp> stamp;  // of the file written
};

// SaveDataFileText, but only while asKnown says that the file at path is still what this
// program last read or wrote; it is asked just before the rename. Copies of the program saving
// into one folder take turns, so none replaces a file between another's look and its rename.
GuardedSave SaveDataFileTextIfAsKnown(const std::string& path, const DataText& text,
                                      bool makeBackup, const std::function<bool()>& asKnown);

std::string DataBackupPath(const std::string& path);

// Keeps a data file that could not be read under a new name, which the user is told; the next
// save then writes a fresh file at path without destroying what was not read.
Result<std::string> KeepDamagedFile(const std::string& path);
