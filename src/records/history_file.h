#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/color_value.h"
#include "core/file_access.h"
#include "core/result.h"
#include "records/note_flags.h"
#include "records/note_look.h"
#include "records/note_record.h"

// The caption of an entry whose text lines are all empty.
inline constexpr const char* kNoTextCaption = "(メモ内容はありません)";

// One kept note as the history dialog offers it: its look, caption, flags and text.
struct HistoryEntry : NoteLook {
    std::string caption;      // the first text line that is not empty
    std::uint32_t flags = 0;  // the whole stored value
    std::string text;         // the text lines, each followed by CR LF

    friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
};

HistoryEntry HistoryEntryOf(const NoteRecord& record);

// What reading the history file gave.
struct HistoryContents {
    LoadOutcome outcome = LoadOutcome::kMissing;
    std::vector<HistoryEntry> entries;  // kRead: in file order, up to a record that failed
    std::string error;  // kCannotOpen: path and reason; kRead: the conversion error, if any
};

// Every record of the file, oldest first.
HistoryContents ReadHistory(const std::string& path);
// The same, from the file's bytes.
HistoryContents ParseHistory(std::string_view text);

std::string HistoryBackupPath(const std::string& historyPath);

// Why a record is not appended to a file that does not read to its end.
inline constexpr const char* kAfterDamagedRecord = "壊れた記録の後には残せません";

// Appends the record, creating the file (readable by the user only) when it is missing. With
// backupSwitch and an existing file, the file is first copied to the ".lbk" path. A file that
// does not read cleanly to its end is refused, and so is an append that would take the file past
// maxBytes, which no read would take whole. On failure the history file is left as it was.
Status AppendToHistory(const std::string& historyPath, const NoteRecord& record, bool backupSwitch,
                       std::size_t maxBytes = kMaxFileBytes);

// What taking in a conflict copy of the history file appends: the history is a multiset of
// records, so a record the copy holds more often than ours is appended that many times more, in
// the copy's order. Nothing when that would take the file past maxBytes (oursBytes now): then
// tooLarge, and the copy stays.
struct HistoryUnion {
    std::vector<NoteRecord> append;
    bool tooLarge = false;
};
HistoryUnion HistoryUnionOf(const std::vector<NoteRecord>& ours,
                            const std::vector<NoteRecord>& copy, std::size_t oursBytes,
                            std::size_t maxBytes = kMaxFileBytes);

// What taking in a conflict copy of the history gave.
struct HistoryCopyTaken {
    Status status;  // a failure leaves the history as it was
    std::size_t appended = 0;
    bool tooLarge = false;    // the union would take the history past the bound: nothing appended
    bool unreadable = false;  // the copy does not read whole: left alone
};
// Appends to the history at historyPath, under its lock, what the copy holds more often
// (HistoryUnionOf); the copy itself is left where it is, for the caller to put aside.
HistoryCopyTaken TakeInHistoryCopy(const std::string& historyPath, const std::string& copyPath,
                                   std::size_t maxBytes = kMaxFileBytes);
