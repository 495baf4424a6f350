#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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

// Whether AppendNoteRecord stores each of the record's lines as it is, one stored line each (none
// longer than a stored line, none holding a line end): then LinesOfRecordText gives them back.
bool StoresLinesAsTheyAre(const NoteRecord& record);
// The count lines of a record text that AppendNoteRecord made of a record that
// StoresLinesAsTheyAre.
std::vector<std::string> LinesOfRecordText(std::string_view text, std::size_t count);

// A note's display lines as places in its text (UTF-16), the text kept alive by keeper and
// never changed afterwards: what a save reads on any thread without a copy of the text.
struct TextPlaces {
    struct Line {
        std::size_t start = 0;
        std::size_t length = 0;
    };
    std::shared_ptr<const void> keeper;
    std::u16string_view text;
    std::vector<Line> lines;
};

// A note's record as the window's thread takes it in a moment: its fields, and its display lines
// as places in its text. Its text, the long part for a big note, may then be made on any thread,
// by the formatter of every record.
class RecordDraft {
  public:
    // fields without lines.
    RecordDraft(NoteRecord fields, TextPlaces lines);

    // Byte for byte what AppendNoteRecord gives for ToRecord().
    void AppendTo(std::string& out) const;
    // Whether AppendTo would give exactly text, found without making it.
    bool Gives(std::string_view text) const;
    NoteRecord ToRecord() const;
    // The fields, without lines, and the text the lines are places in.
    const NoteRecord& fields() const { return fields_; }
    std::u16string_view text() const { return lines_.text; }

  private:
    struct Size {
        std::size_t storedLines = 0;
        std::size_t bytes = 0;  // of the stored lines
    };
    Size Measure() const;
    // Gives the record's text to take(std::string_view) in pieces of about a line, as long as
    // take returns true.
    template <typename Take>
    void ForEachPiece(std::size_t storedLines, Take&& take) const;
    std::u16string_view Line(std::size_t i) const;

    NoteRecord fields_;
    TextPlaces lines_;
};

// text in UTF-8, appended to out; a lone surrogate becomes '?'.
void AppendUtf8(std::string& out, std::u16string_view text);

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
