#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/color_value.h"
#include "records/note_record.h"

// A note as a new one is stored: default colour, black 10-point "System" text; the font style
// is that of the flags, as the reader gives it.
inline NoteRecord SampleRecord(std::vector<std::string> lines, int left, int top, int width = 200,
                               int height = 80, std::uint32_t flags = 0) {
    NoteRecord record;
    record.lines = std::move(lines);
    record.left = left;
    record.top = top;
    record.width = width;
    record.height = height;
    record.flags = flags;
    record.font.style = LoadedFontStyle(flags);
    return record;
}

// The record's lines as the data and history files hold them.
inline std::string RecordText(const NoteRecord& record) {
    std::string text;
    AppendNoteRecord(text, record);
    return text;
}
