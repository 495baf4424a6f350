#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/color_value.h"
#include "records/note_record.h"

// A note as a new one is stored: default colour, black 10-point "System" text.
inline NoteRecord SampleRecord(std::vector<std::string> lines, int left, int top, int width = 200,
                               int height = 80, std::uint32_t flags = 0) {
    NoteRecord record;
    record.lines = std::move(lines);
    record.left = left;
    record.top = top;
    record.width = width;
    record.height = height;
    record.color = kDefaultNoteColor;
    record.fontSize = 10;
    record.fontName = "System";
    record.flags = flags;
    return record;
}

// The record's lines as the data and history files hold them.
inline std::string RecordText(const NoteRecord& record) {
    std::string text;
    AppendNoteRecord(text, record);
    return text;
}
