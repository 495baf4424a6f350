/*
 * Tests the three-way merge of note lists and the pairing of notes it depends on. Each table row
 * gives a common base, the two lists that grew from it, and the merged list and conflict count
 * that MergeNotes must return. The merged list follows the order of theirs, with notes found only
 * in ours after it, and each result names the index in ours it belongs to, or none. MatchNotes is
 * tested separately on which notes of two lists count as the same one.
 */
#include "records/note_merge.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/sample_records.h"

namespace {

// The three notes differ in both text and place, so none can be mistaken for another when notes
// are paired by likeness.
const NoteRecord kShopping = SampleRecord({"買い物", "牛乳"}, 10, 10);
const NoteRecord kMeeting = SampleRecord({"meeting at 3"}, 300, 10);
const NoteRecord kCall = SampleRecord({"call the bank"}, 10, 200);

// Takes the record by value, so the shared sample stays as it is. There must be at least one line,
// since back() on an empty vector is undefined.
NoteRecord Typed(NoteRecord record, const std::string& more) {
    record.lines.back() += more;
    return record;
}

NoteRecord Moved(NoteRecord record, int dx, int dy) {
    record.left += dx;
    record.top += dy;
    return record;
}

NoteRecord Recoloured(NoteRecord record, ColorValue color) {
    record.color = color;
    return record;
}

// Gives the place where a conflicting version from theirs must appear: 10 right of and 10 below
// the kept note, whatever its own place was. Shopping moved to (50, 10) by theirs, against a kept
// note at (10, 10), is expected at (20, 20).
NoteRecord Beside(NoteRecord record, const NoteRecord& kept) {
    record.left = kept.left + 10;
    record.top = kept.top + 10;
    return record;
}

// Marks a merged note that stands for none of ours: one added by theirs, one restored because
// theirs changed it, or the second version in a conflict.
constexpr std::optional<std::size_t> kNew = std::nullopt;

struct MergeCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores only, as gtest demands.
    const char* name;
    std::vector<NoteRecord> base, theirs, ours;
    // The note being edited, if any. In the rows that set it, 0 is the shopping note, which comes
    // first in both base and ours.
    std::optional<std::size_t> editing;
    std::vector<MergedNote> expected;
    // Counts notes on which the sides disagreed, including a deletion on one side against a change
    // on the other. Identical changes on both sides count as none.
    std::size_t conflicts;
};

// gtest finds this by its name and argument type; without it a failing row would be printed as raw
// bytes.
void PrintTo(const MergeCase& c, std::ostream* os) {
    *os << c.name;
}

class MergeNotesTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeNotesTest, KeepsEverySidesChanges) {
    const MergeCase& c = GetParam();
    const MergeResult result = MergeNotes(c.base, c.theirs, c.ours, c.editing);
    EXPECT_EQ(result.notes, c.expected);
    EXPECT_EQ(result.conflicts, c.conflicts);
}

// These build on kShopping and have to stay below it, as objects at this level are initialised
// from top to bottom. Both lengthen the same last line differently, which makes them conflicting
// versions of one note.
const NoteRecord kShoppingT = Typed(kShopping, "、卵");
const NoteRecord kShoppingO = Typed(kShopping, "、パン");
// Has the place of kCall and a similar text, so when both sides add one of them to an empty base,
// they are taken as two versions of a single note.
const NoteRecord kCallOther = SampleRecord({"call the plumber"}, 10, 200);
const NoteRecord kEmpty = SampleRecord({""}, 50, 50);

// A change on one side wins over an untouched note, and so does a deletion. Notes are merged
// whole, not field by field: a move in theirs and a new colour in ours make a conflict that keeps
// both versions. A note deleted on one side but changed on the other survives and counts as a
// conflict. The edited note follows the same rules with one exception: if theirs deleted it, it
// stays even when untouched here, and that counts as a conflict.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeNotesTest,
    ::testing::Values(
        MergeCase{"Unchanged",
                  {kShopping, kMeeting},
                  {kShopping, kMeeting},
                  {kShopping, kMeeting},
                  {},
                  {{kShopping, 0}, {kMeeting, 1}},
                  0},
        MergeCase{"TypedInOnTheirs",
                  {kShopping, kMeeting},
                  {kShoppingT, kMeeting},
                  {kShopping, kMeeting},
                  {},
                  {{kShoppingT, 0}, {kMeeting, 1}},
                  0},
        MergeCase{"TypedInOnOurs",
                  {kShopping, kMeeting},
                  {kShopping, kMeeting},
                  {kShoppingO, kMeeting},
                  {},
                  {{kShoppingO, 0}, {kMeeting, 1}},
                  0},
        MergeCase{"ChangedOnBothKeepsBoth",
                  {kShopping, kMeeting},
                  {kShoppingT, kMeeting},
                  {kShoppingO, kMeeting},
                  {},
                  {{kShoppingO, 0}, {Beside(kShoppingT, kShoppingO), kNew}, {kMeeting, 1}},
                  1},
        MergeCase{"ChangedAlikeOnBoth",
                  {kShopping, kMeeting},
                  {kMeeting, kShoppingT},
                  {kShoppingT, kMeeting},
                  {},
                  {{kMeeting, 1}, {kShoppingT, 0}},
                  0},
        MergeCase{"MovedOnTheirsRecolouredOnOursIsChangedOnBoth",
                  {kShopping},
                  {Moved(kShopping, 40, 0)},
                  {Recoloured(kShopping, 0x80FF80)},
                  {},
                  {{Recoloured(kShopping, 0x80FF80), 0},
                   {Beside(Moved(kShopping, 40, 0), kShopping), kNew}},
                  1},
        MergeCase{"MovedAndRecolouredOnTheirs",
                  {kShopping, kMeeting},
                  {Recoloured(kShopping, 0x80FF80), Moved(kMeeting, -20, 300)},
                  {kShopping, kMeeting},
                  {},
                  {{Recoloured(kShopping, 0x80FF80), 0}, {Moved(kMeeting, -20, 300), 1}},
                  0},
        MergeCase{"AddedOnEitherSide",
                  {kShopping},
                  {kShopping, kMeeting},
                  {kCall, kShopping},
                  {},
                  {{kShopping, 1}, {kMeeting, kNew}, {kCall, 0}},
                  0},
        MergeCase{"AddedAlikeOnBothAppearsOnce",
                  {kShopping},
                  {kShopping, kCall},
                  {kShopping, kCall},
                  {},
                  {{kShopping, 0}, {kCall, 1}},
                  0},
        MergeCase{"TwoVersionsOfOneAddedNoteKeepBoth",
                  {},
                  {kShopping, kCallOther},
                  {kShopping, kCall},
                  {},
                  {{kShopping, 0}, {kCall, 1}, {Beside(kCallOther, kCall), kNew}},
                  1},
        MergeCase{"DeletedOnTheirsUntouchedOnOurs",
                  {kShopping, kMeeting},
                  {kMeeting},
                  {kShopping, kMeeting},
                  {},
                  {{kMeeting, 1}},
                  0},
        MergeCase{"DeletedOnOursUntouchedOnTheirs",
                  {kShopping, kMeeting},
                  {kShopping, kMeeting},
                  {kMeeting},
                  {},
                  {{kMeeting, 0}},
                  0},
        MergeCase{"DeletedOnTheirsChangedOnOurs",
                  {kShopping, kMeeting},
                  {kMeeting},
                  {kShoppingO, kMeeting},
                  {},
                  {{kMeeting, 1}, {kShoppingO, 0}},
                  1},
        MergeCase{"DeletedOnOursChangedOnTheirs",
                  {kShopping, kMeeting},
                  {kShoppingT, kMeeting},
                  {kMeeting},
                  {},
                  {{kShoppingT, kNew}, {kMeeting, 0}},
                  1},
        MergeCase{"OneOfTwoEqualNotesDeleted",
                  {kEmpty, kEmpty},
                  {kEmpty},
                  {kEmpty, kEmpty},
                  {},
                  {{kEmpty, 0}},
                  0},
        MergeCase{"TheirsReorderedOnly",
                  {kShopping, kMeeting, kCall},
                  {kCall, kShopping, kMeeting},
                  {kShopping, kMeeting, kCall},
                  {},
                  {{kCall, 2}, {kShopping, 0}, {kMeeting, 1}},
                  0},
        MergeCase{"TheEditedNoteTakesTheirsTypingWhileUntouchedHere",
                  {kShopping, kMeeting},
                  {kShoppingT, kMeeting},
                  {kShopping, kMeeting},
                  0,
                  {{kShoppingT, 0}, {kMeeting, 1}},
                  0},
        MergeCase{"TheEditedNoteTypedInOnBothKeepsBoth",
                  {kShopping, kMeeting},
                  {kShoppingT, kMeeting},
                  {kShoppingO, kMeeting},
                  0,
                  {{kShoppingO, 0}, {Beside(kShoppingT, kShoppingO), kNew}, {kMeeting, 1}},
                  1},
        MergeCase{"TheEditedNoteTakesTheirsMove",
                  {kShopping, kMeeting},
                  {Moved(kShopping, 5, 5), kMeeting},
                  {kShopping, kMeeting},
                  0,
                  {{Moved(kShopping, 5, 5), 0}, {kMeeting, 1}},
                  0},
        MergeCase{"TheEditedNoteStaysWhenTheirsDeletedIt",
                  {kShopping, kMeeting},
                  {kMeeting},
                  {kShopping, kMeeting},
                  0,
                  {{kMeeting, 1}, {kShopping, 0}},
                  1}),
    [](const ::testing::TestParamInfo<MergeCase>& row) { return std::string(row.param.name); });

// Equal notes are paired first and in order, so two empty notes go to positions 0 and 2 around a
// different one. What remains is paired by likeness: shopping finds its longer version at 1 after
// meeting has taken its equal at 0.
TEST(MatchNotes, PairsEqualNotesInOrderThenByLikeness) {
    // Shares only its place with kShopping. That is enough for a pair, but moved by a single unit
    // it has neither text nor place in common and must stay unpaired.
    const NoteRecord replaced = SampleRecord({"全く別の文"}, kShopping.left, kShopping.top);
    struct Case {
        std::vector<NoteRecord> from, to;
        // Entry i is the index in the second list of the partner of note i in the first, or
        // nullopt if it has none.
        std::vector<std::optional<std::size_t>> expected;
    };
    const std::vector<Case> cases = {
        {{kEmpty, kEmpty}, {kEmpty, kMeeting, kEmpty}, {0, 2}},
        {{kShopping, kMeeting}, {kMeeting, kShoppingT}, {1, 0}},
        {{kShopping}, {kCall, Moved(kShopping, 100, 100)}, {1}},
        {{kShopping}, {kCall, replaced}, {1}},
        // Neither text nor place is kept: another note.
        {{kShopping}, {kCall, Moved(replaced, 1, 0)}, {std::nullopt}},
        // A one-letter note that became another letter elsewhere is another note too.
        {{SampleRecord({"a"}, 0, 0)}, {SampleRecord({"b"}, 9, 9)}, {std::nullopt}},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        // The rows carry no names, so the index is printed to show which one failed.
        EXPECT_EQ(MatchNotes(cases[k].from, cases[k].to), cases[k].expected) << "case " << k;
    }
}

}  // namespace
