#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/color_value.h"
#include "core/result.h"
#include "records/note_flags.h"
#include "records/note_look.h"

class LineReader;

// One note as the data file and the history file store it: its look, text, place and flags.
// The font style is stored in the flags' style bits; the reader sets both, as a note's record does.
struct NoteRecord : NoteLook {
    std::vector<std::string> lines;  // the note's display lines, UTF-8
    int left = 0;
    int top = 0;
    std::uint32_t flags = 0;  // the whole stored value

    friend bool operator==(const NoteRecord&, const NoteRecord&) = default;
};

// Stored lines longer than this are split into several.
inline constexpr std::size_t kMaxStoredLineBytes = 255;

// Appends the record's lines, each ending in CR LF: the count line, the text lines, geometry
// "%4d%4d%4d%4d", colours and size "%8d%8d%3d", font name, "%8d" flags directly followed by the
// picture path. Numbers are first kept inside what their fields hold, so the record reads back.
void AppendNoteRecord(std::string& out, const NoteRecord& record);

// The same in parts, for a text not held as one vector of lines: the count line, the stored
// lines of each text line (a line end inside one, or more than kMaxStoredLineBytes, gives
// several), the fields after the text.
std::size_t StoredLineCount(std::string_view textLine);
void AppendRecordCount(std::string& out, std::size_t storedLines);
void AppendStoredLines(std::string& out, std::string_view textLine);
void AppendRecordFields(std::string& out, const NoteRecord& record);

// Reads the next record. Fails with the conversion error of the first field that does not
// convert; lines past the end of the text read as empty ones.
Result<NoteRecord> ReadNoteRecord(LineReader& reader, std::size_t* failedLine = nullptr);

// A conversion error with where it is in its file: "<error> (<n> 件目のメモ、<line> 行目)".
std::string RecordErrorAt(const std::string& error, std::size_t recordNumber, std::size_t line);

// What a loaded note takes of the stored flags: higher bits are dropped.
constexpr NoteFlags LoadedNoteFlags(std::uint32_t storedFlags) {
    return storedFlags & 0xFF;
}

constexpr FontStyle LoadedFontStyle(std::uint32_t storedFlags) {
    return FontStyleFromFlags(storedFlags);
}
