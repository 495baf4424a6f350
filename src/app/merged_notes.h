#pragma once

#include <QList>

#include <cstddef>
#include <optional>
#include <vector>

#include "records/note_merge.h"

class SettingsSource;
class TfrmPostit;

// The notes on the screen as a merge sees them: each window with its record.
struct ShownNotes {
    QList<TfrmPostit*> windows;  // in the form list's order
    std::vector<NoteRecord> records;
    // The note whose editor has the keyboard, if any.
    std::optional<std::size_t> editing;
};

ShownNotes TakeShownNotes();

// Puts a merge's result on the screen: a note whose record changed takes it the way a loaded
// note does, a new one is made without taking the keyboard, one the merge dropped is peeled off.
// The last note is never peeled off. The note being typed in keeps its text, caret and undo.
void ShowMergedNotes(const MergeResult& result, const ShownNotes& shown, SettingsSource& settings);
