#pragma once

#include <span>
#include <string>

#include "records/note_flags.h"
#include "settings/option_flags.h"

// What a drop of local files on a note does.
enum class DropAction {
    kNothing,  // the drop options or the note's lock turn it away
    kPicture,  // the one file, named .bmp, becomes the note's picture
    kText,     // the one file, named otherwise, becomes the note's text
    kTooMany,  // more than one file: the user is told, and nothing changes
};

// Decided by the paths' names alone (UTF-8), the drop options and the lock that the note's flags
// say it is under; whether the file reads is the caller's to find out.
DropAction ChooseDrop(std::span<const std::string> paths, OptionFlags options, NoteFlags flags);
