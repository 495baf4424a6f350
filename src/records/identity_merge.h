#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "records/data_trailer.h"
#include "records/note_version.h"

// How far right and down a note split off by a conflict lies from the one it came from.
inline constexpr int kConflictOffset = 10;

// Tombstones kept: the newest by FixedTombstoneOrder, never cut by date.
inline constexpr std::size_t kMaxTombstones = 10'000;

// One side of a merge: its notes and the notes it peeled.
struct NoteSide {
    std::vector<VersionedNote> notes;
    std::vector<Tombstone> tombstones;
};
// A side from a data file's records and their identities (one state per record).
NoteSide SideOf(const std::vector<NoteRecord>& records, const NoteIdentities& identities);

struct IdentityMergedNote {
    VersionedNote note;
    std::optional<std::size_t> ours;  // the note of ours that shows it; none for one to make

    friend bool operator==(const IdentityMergedNote&, const IdentityMergedNote&) = default;
};

struct IdentityMerge {
    // Ours in ours' order (each followed by the note a conflict split off it), then those only
    // theirs has, in theirs' order. A note of ours that no entry names is to go.
    std::vector<IdentityMergedNote> notes;
    std::vector<Tombstone> tombstones;
    std::size_t conflicts = 0;  // texts kept twice, peeled notes kept for a later change

    NoteSide Side() const;
};

// Merges two sides by identity, part by part; the result is the same on every machine, whatever
// side each is and however often a copy is merged (the order of the notes aside). A part changed
// on one side takes that side's version; concurrent changes of different parts combine; equal
// contents join their versions; other concurrent places, looks and flags go to the higher version
// (FixedOrder). Concurrent texts keep both: the higher keeps the identity, the other becomes a
// note of its own (ConflictNoteId) kConflictOffset right of and below its place. A peeled note
// stays peeled unless the other side changed it after. Notes without a version (from a file
// without a trailer) that neither identity nor content pairs count as new, unless a tombstone
// holds their content. editing is the note of ours being typed in, its unsaved typing already a
// version: it changes only which entry names it (its window goes on with its text, in the note
// split off where the other text keeps the identity), and it is not peeled while typed in.
IdentityMerge MergeByIdentity(const NoteSide& ours, const NoteSide& theirs,
                              std::optional<std::size_t> editing = std::nullopt);

// The identity of the note a conflict splits off the note id: from the machine whose line of
// typing it keeps and the other machines' changes that line started from, so later rounds of the
// same two lines land in the same note.
NoteId ConflictNoteId(NoteId id, MachineId line, const VersionVector& text);

// The tombstones of both sides, one per identity, cut to the newest kMaxTombstones.
std::vector<Tombstone> UnitedTombstones(const std::vector<Tombstone>& a,
                                        const std::vector<Tombstone>& b);

// Whether saving merged over a file that holds onDisk would write nothing new: the same notes
// (order aside) and no tombstone it lacks. Dropping tombstones alone is never a reason to write.
bool NothingToWrite(const NoteSide& onDisk, const NoteSide& merged);

// A data file's notes as far as NothingToWrite needs them, without their records: each note's
// RecordHash with its state, by identity, and the tombstones.
struct FileNotes {
    std::vector<std::pair<std::uint64_t, NoteState>> notes;
    std::vector<Tombstone> tombstones;
};
FileNotes FileNotesOf(const std::vector<std::uint64_t>& recordHashes,
                      const NoteIdentities& identities);
bool NothingToWrite(const FileNotes& onDisk, const FileNotes& now);
