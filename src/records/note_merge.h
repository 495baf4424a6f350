#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "records/note_record.h"

// How far right and down the other side's version of a note is laid when both are kept.
inline constexpr int kConflictOffset = 10;

// One note of a merge's result.
struct MergedNote {
    NoteRecord record;
    // The note of ours that shows it; none for a note to be made.
    std::optional<std::size_t> ours;

    friend bool operator==(const MergedNote&, const MergedNote&) = default;
};

struct MergeResult {
    // In theirs' order, then the notes that only ours has, in ours' order. A note of ours that
    // no entry names is to go.
    std::vector<MergedNote> notes;
    // Notes kept twice, or kept by one side against the other's deletion.
    std::size_t conflicts = 0;

    std::vector<NoteRecord> Records() const;
};

// For each record of from, the record of to that is the same note, if any. Records carry no
// identity: equal records pair first, in order; the rest pair by likeness (the same text, a
// text that kept most of itself, the same place), best pairs first.
std::vector<std::optional<std::size_t>> MatchNotes(const std::vector<NoteRecord>& from,
                                                   const std::vector<NoteRecord>& to);

// Three-way merge of the notes. base is what both sides last shared, theirs what the file
// holds now, ours the notes on the screen. A note changed on one side takes that side's
// version; one added on either side appears; one deleted on one side and untouched on the other
// goes. Where both sides changed a note differently, or one deleted what the other changed,
// nothing is lost: both versions stay, theirs as a new note kConflictOffset right of and below
// ours. editing is the note of ours being typed in: it stays even where theirs deleted it.
MergeResult MergeNotes(const std::vector<NoteRecord>& base, const std::vector<NoteRecord>& theirs,
                       const std::vector<NoteRecord>& ours,
                       std::optional<std::size_t> editing = std::nullopt);
