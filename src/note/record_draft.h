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
    NoteRecord ToRecord() const;

  private:
    NoteRecord fields_;
    DisplayLinesCache::LinePlaces lines_;
};
