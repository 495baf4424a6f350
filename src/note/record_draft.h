#pragma once

#include <string>

#include "platform/memo_lines.h"
#include "records/note_record.h"

// A note's record as the window's thread takes it in a moment: its fields, and its display lines
// as places in its text, shared and never changed afterwards. Its text, the long part for a big
// note, may then be made on any thread.
class RecordDraft {
  public:
    // fields without lines.
    RecordDraft(NoteRecord fields, DisplayLinesCache::LinePlaces lines);

    // Byte for byte what AppendNoteRecord gives for ToRecord().
    void AppendTo(std::string& out) const;
    // Whether AppendTo would give exactly text, found without making it.
    bool Gives(std::string_view text) const;
    NoteRecord ToRecord() const;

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

    NoteRecord fields_;
    DisplayLinesCache::LinePlaces lines_;
};
