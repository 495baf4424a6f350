#pragma once

#include <string>

#include "core/color_value.h"
#include "records/note_flags.h"

// The font a note shows, exactly as its record stores it.
struct NoteFont {
    std::string name = "System";
    int size = 10;
    ColorValue color = 0;
    FontStyle style;

    friend bool operator==(const NoteFont&, const NoteFont&) = default;
};

// What a note looks like, its text and place aside: what a record keeps, the new-note settings
// give and the history dialog puts together. The defaults are those of a note made from nothing.
struct NoteLook {
    int width = 200;
    int height = 80;
    ColorValue color = kDefaultNoteColor;
    NoteFont font;
    std::string picturePath;  // empty: no picture

    friend bool operator==(const NoteLook&, const NoteLook&) = default;
};
