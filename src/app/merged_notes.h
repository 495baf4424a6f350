#pragma once

#include <QList>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "records/identity_merge.h"

class NoteVersions;
class SettingsSource;
class TfrmPostit;

// The notes on the screen as a merge sees them: each window with its versioned note.
struct ShownNotes {
    QList<TfrmPostit*> windows;  // in the form list's order
    NoteSide side;               // one note per window, and the tombstones
    // The note whose editor has the keyboard, if any.
    std::optional<std::size_t> editing;
};

ShownNotes TakeShownNotes(NoteVersions& versions);

// Puts a merge's result on the screen: a note whose record changed takes it the way a loaded
// note does, a new one is made without taking the keyboard, one the merge dropped is peeled off.
// The last note is never peeled off. The note being typed in keeps its text and caret (a text the
// other side made from it arrives in place, as one edit) and stays above the notes just made.
// Gives the pictures that could not be loaded here (their paths are kept).
std::vector<std::string> ShowMergedNotes(const IdentityMerge& merge, const ShownNotes& shown,
                                         SettingsSource& settings, NoteVersions& versions);
