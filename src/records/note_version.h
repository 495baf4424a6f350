#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/machine_identity.h"
#include "records/note_record.h"

// A note's identity: 128 bits, random for a note made here, derived for one that others derive
// the same way.
struct NoteId {
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    friend auto operator<=>(const NoteId&, const NoteId&) = default;
};

NoteId NewNoteId();
// The same words give the same identity on every machine.
NoteId DerivedNoteId(std::string_view purpose, std::initializer_list<std::uint64_t> words);
// 32 lowercase hex digits.
std::string NoteIdText(NoteId id);
std::optional<NoteId> ParseNoteId(std::string_view text);

// How often each machine changed one part of a note. Only the user's changes count.
class VersionVector {
  public:
    using Entry = std::pair<MachineId, std::uint64_t>;  // a count above 0

    VersionVector() = default;
    // Entries in any order; a machine named twice keeps its higher count.
    VersionVector(std::initializer_list<Entry> entries);

    bool Unversioned() const { return entries_.empty(); }
    std::uint64_t Of(MachineId machine) const;
    std::uint64_t Sum() const;
    const std::vector<Entry>& entries() const { return entries_; }

    void Bump(MachineId machine);
    static VersionVector Join(const VersionVector& a, const VersionVector& b);

    // "-" for none, else "<machine>:<count>" joined by ",", machines ascending.
    std::string Text() const;
    static std::optional<VersionVector> Parse(std::string_view text);

    friend bool operator==(const VersionVector&, const VersionVector&) = default;

  private:
    std::vector<Entry> entries_;  // machines ascending
};

enum class Causality { kSame, kOlder, kNewer, kConcurrent };
// What a is to b.
Causality CompareVersions(const VersionVector& a, const VersionVector& b);
// One order of all vectors that puts every vector after those it dominates: ahead is the one with
// more changes of the smallest machine where they differ. Decides between concurrent versions
// alike everywhere, and alike while both go on changing.
std::strong_ordering FixedOrder(const VersionVector& a, const VersionVector& b);

// The parts of a note that change independently of each other.
enum class NotePart : std::size_t { kText, kPlace, kLook, kFlags };
inline constexpr std::size_t kNoteParts = 4;
inline constexpr std::array<NotePart, kNoteParts> kAllNoteParts = {
    NotePart::kText, NotePart::kPlace, NotePart::kLook, NotePart::kFlags};

struct NoteVersion {
    std::array<VersionVector, kNoteParts> parts;

    VersionVector& operator[](NotePart part) { return parts[static_cast<std::size_t>(part)]; }
    const VersionVector& operator[](NotePart part) const {
        return parts[static_cast<std::size_t>(part)];
    }
    bool Unversioned() const;
    // Every part of this is known to other: nothing here happened after it.
    bool DominatedBy(const NoteVersion& other) const;
    std::uint64_t Sum() const;

    friend bool operator==(const NoteVersion&, const NoteVersion&) = default;
};

// What the trailer keeps of one note beside its record.
struct NoteState {
    NoteId id;
    NoteVersion version;
    // The line breaks of the record that the program made, not the user: after stored line i.
    std::vector<std::size_t> wraps;

    friend bool operator==(const NoteState&, const NoteState&) = default;
};

// A peeled note, kept so that an older copy of it elsewhere does not bring it back.
struct Tombstone {
    NoteId id;
    NoteVersion version;
    std::uint64_t contentHash = 0;  // RecordHash of the note as it was peeled

    friend bool operator==(const Tombstone&, const Tombstone&) = default;
};

struct VersionedNote {
    NoteRecord record;
    NoteState state;

    friend bool operator==(const VersionedNote&, const VersionedNote&) = default;
};

// A hash of the record as it reads back (line ends and encoding aside): that of its text as
// AppendNoteRecord gives it.
std::uint64_t RecordHash(const NoteRecord& record);
std::uint64_t RecordTextHash(std::string_view recordText);

// The text the user typed: the stored lines joined, by a line end except where the program
// wrapped them, so a width or a font that wraps anew changes nothing.
std::string TypedText(const NoteRecord& record, const std::vector<std::size_t>& wraps);

// Whether the two give one content of part.
bool SamePart(NotePart part, const VersionedNote& a, const VersionedNote& b);
// A fingerprint of each part's content: equal contents (SamePart) give equal prints, so a note
// can be told changed without a copy of it kept.
using PartPrints = std::array<std::uint64_t, kNoteParts>;
PartPrints PrintsOf(const VersionedNote& note);
// The same of a note as its window holds it, its text hashed as it stands rather than made into
// lines: comparable only with prints made this way.
PartPrints PrintsOf(const RecordDraft& draft);
// The same from a note's fields and its text, without its lines.
PartPrints PrintsOf(const NoteRecord& fields, std::u16string_view text);
// a with part taken from b: the fields of that part (for the look, the style bits of the flags).
void TakePart(NotePart part, VersionedNote& a, const VersionedNote& b);
// The same, b's text moved rather than copied (a big note's lines are millions of strings).
void TakePart(NotePart part, VersionedNote& a, VersionedNote&& b);
// One order of a part's contents, for versions that cannot tell them apart.
std::strong_ordering PartContentOrder(NotePart part, const VersionedNote& a,
                                      const VersionedNote& b);

// A change the user made to a note: each part that differs between before and after gets a new
// version by machine. The program's own adjustments (pulled onto the screen, lines wrapped anew,
// a picture missing here) are not passed here and make no version.
void VersionUserChange(const VersionedNote& before, VersionedNote& after, MachineId machine);
