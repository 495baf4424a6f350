#pragma once

#include <span>
#include <string_view>

#include "records/note_flags.h"
#include "settings/option_flags.h"

// One item of a note's popup menu.
struct NoteMenuItem {
    std::string_view name;
    std::string_view parent;  // empty for a top-level item
    std::string_view japanese;
    std::string_view english;
    char shortcut = '\0';  // Ctrl with this letter, '\0' for none
    int helpContext = 0;
    bool separator = false;
    // Items whose caption follows a note flag: the captions above while it is clear, these
    // while it is set.
    NoteFlags stateFlag = 0;
    std::string_view japaneseWhenSet = {};
    std::string_view englishWhenSet = {};
};

inline constexpr int kNoteMenuHelpContext = 20;

// Every item in menu order, each submenu's items right after it.
std::span<const NoteMenuItem> NoteMenuItems();

// The item of that name, nullptr for none.
const NoteMenuItem* FindNoteMenuItem(std::string_view name);

// The caption an item shows for a note with these flags; empty for an unknown name.
std::string_view MenuCaption(const NoteMenuItem& item, bool english, NoteFlags flags);
std::string_view MenuCaption(std::string_view name, bool english, NoteFlags flags);

// Whether the peel-off submenu is offered: not for a note locked under the delete lock, and never
// for the last note, so that no note window is left at all.
bool PopupDelEnabled(NoteFlags flags, OptionFlags options, int noteCount);
