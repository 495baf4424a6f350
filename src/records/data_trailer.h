#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/note_version.h"

class LineReader;

// The identities and versions of a data file's notes, which the program writes after the last
// record. A reader of the record format reads the count line and that many records and never
// sees it. It begins with kTrailerMarker, which no record can begin with (a record's first line
// is a number), and ends with a line of its counts and a hash of the file's records.
inline constexpr std::string_view kTrailerMarker = "#petariko-versions 1";

// The identities of a data file's notes: one state per record, in the records' order, and the
// notes peeled meanwhile.
struct NoteIdentities {
    std::vector<NoteState> notes;
    std::vector<Tombstone> tombstones;

    friend bool operator==(const NoteIdentities&, const NoteIdentities&) = default;
};

enum class TrailerState {
    kNone,        // no trailer: a file of an older version, another program or a hand edit
    kFits,        // every record has its identity
    kIncomplete,  // the marker without a valid end line: a file still being written, wait
    kDoesNotFit,  // a trailer that cannot be right (an identity twice, a line that does not read)
};

// The trailer of notes whose records have the given RecordHash values.
std::string TrailerText(const std::vector<std::uint64_t>& recordHashes,
                        const NoteIdentities& identities);

// Hash of the file's records, from their RecordHash values in file order.
std::uint64_t RecordsHash(const std::vector<std::uint64_t>& recordHashes);

// What the lines after the last record, blank lines skipped, said.
struct ReadTrailer {
    TrailerState state = TrailerState::kNone;
    NoteIdentities identities;  // kFits: one state per record
    // kFits: records that no entry names by its hash, changed outside the program. Each got the
    // identity of the entry at its place, or one derived from its content.
    std::vector<std::size_t> changedOutside;
};

// The trailer from the line after its marker up to its end line, paired with the records read.
// Reads nothing after the end line.
ReadTrailer ParseTrailer(LineReader& reader, const std::vector<NoteRecord>& records);

// The identities of notes that came without them: derived from each record's content and its
// place among equal records, with no version, so machines that take in one file agree.
NoteIdentities IdentitiesFromContent(const std::vector<NoteRecord>& records);
NoteId ContentNoteId(std::uint64_t recordHash, std::size_t equalBefore);

// A new version by machine of every part of the records changed outside the program.
void VersionOutsideChanges(NoteIdentities& identities, const std::vector<std::size_t>& changed,
                           MachineId machine);
