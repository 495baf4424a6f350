/*
 * Checks that merging notes by identity and version gives the same result on whichever machine it
 * runs. Helpers make a note, change a copy of it as a chosen machine and let VersionUserChange
 * version the difference; tests put such notes and tombstones of peeled ones into sides and merge
 * them. Results are compared after sorting, by id or by text, so a test does not hang on the order
 * a merge happens to give. The last tests cover notes that come without versions, the check
 * whether a merge needs writing at all, and the joining of tombstone lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "records/identity_merge.h"
#include "support/sample_records.h"

namespace {

// The ids only need to differ from each other; versions count changes per machine under them.
constexpr MachineId kA = 0xA;
constexpr MachineId kB = 0xB;
constexpr MachineId kC = 0xC;

// A note made by the user on machine: every part is that machine's first change.
VersionedNote Made(const std::string& text, int left, int top, MachineId machine, NoteId id) {
    VersionedNote note{SampleRecord({text}, left, top), {id, {}, {}}};
    // Each part has its own version vector and gets one count here, so a note made on A starts at
    // {A: 1} in each of them. The counts expected further down build on that 1.
    for (VersionVector& part : note.state.version.parts) {
        part.Bump(machine);
    }
    return note;
}

// Returns a changed copy and leaves the given note alone, so one shared note can be changed by
// several machines in turn, as if none had seen the others. Changes made one after another need
// the result of the first passed in as before.
VersionedNote ChangedBy(const VersionedNote& before, MachineId machine,
                        const std::function<void(NoteRecord&)>& change) {
    VersionedNote after = before;
    change(after.record);
    // Must come after the change: it is given both states and versions the difference for this
    // machine. Without it the edit would carry the old version, and a merge could not tell it from
    // the shared note.
    VersionUserChange(before, after, machine);
    return after;
}

std::function<void(NoteRecord&)> Typed(std::string text) {
    // The text is captured by value, so the returned function stays usable after the caller's
    // string is gone. It replaces all lines of the note with this one.
    return [text](NoteRecord& r) { r.lines = {text}; };
}
std::function<void(NoteRecord&)> MovedTo(int left, int top) {
    return [left, top](NoteRecord& r) {
        r.left = left;
        r.top = top;
    };
}

// The tombstone remembers the version the note had when it was peeled. Whether a copy found
// elsewhere is gone or stays depends on whether that version already knew the copy's changes.
Tombstone PeeledNote(const VersionedNote& note) {
    return {note.state.id, note.state.version, RecordHash(note.record)};
}

// What every machine must agree on: the notes by identity, with text, place and versions.
using Outcome = std::vector<std::tuple<NoteId, std::vector<std::string>, int, int, NoteVersion>>;
// Tombstones are left out, so two sides that differ only in those count as equal. Ids and versions
// are in, so a split-off note must get the same id wherever the merge is run.
Outcome OutcomeOf(const NoteSide& side) {
    Outcome outcome;
    for (const VersionedNote& note : side.notes) {
        outcome.emplace_back(note.state.id, note.record.lines, note.record.left, note.record.top,
                             note.state.version);
    }
    // Comparing ids alone gives a definite order as long as no two notes of a side share one.
    std::sort(outcome.begin(), outcome.end(),
              [](const auto& x, const auto& y) { return std::get<0>(x) < std::get<0>(y); });
    return outcome;
}

NoteSide Merged(const NoteSide& ours, const NoteSide& theirs) {
    // Side() gives the result the shape of an input, which lets tests feed one merge into the
    // next.
    return MergeByIdentity(ours, theirs).Side();
}

std::vector<std::string> Texts(const NoteSide& side) {
    std::vector<std::string> texts;
    for (const VersionedNote& note : side.notes) {
        // Only the first line counts, and a note without lines shows as an empty text. Equal texts
        // stay in the list, so a note that was doubled by mistake is seen.
        texts.push_back(note.record.lines.empty() ? "" : note.record.lines.front());
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

class IdentityMergeTest : public ::testing::Test {
  protected:
    // What both machines shared: "one", "two", "three", made on A.
    VersionedNote one = Made("one", 10, 10, kA, DerivedNoteId("test", {1}));
    VersionedNote two = Made("two", 100, 10, kA, DerivedNoteId("test", {2}));
    VersionedNote three = Made("three", 200, 10, kA, DerivedNoteId("test", {3}));

    // Merging in either direction gives the same notes, and merging the result again with
    // either side changes nothing.
    NoteSide MergedBothWays(const NoteSide& a, const NoteSide& b) {
        // The result is merged again with its own inputs because machines meet the same data more
        // than once. If a conflict split off a note under a fresh id each time, the second merge
        // would hold one note more and the comparison would fail.
        const NoteSide ab = Merged(a, b);
        EXPECT_EQ(OutcomeOf(ab), OutcomeOf(Merged(b, a)));
        EXPECT_EQ(OutcomeOf(Merged(ab, a)), OutcomeOf(ab));
        EXPECT_EQ(OutcomeOf(Merged(ab, b)), OutcomeOf(ab));
        EXPECT_EQ(OutcomeOf(Merged(ab, ab)), OutcomeOf(ab));
        return ab;
    }
};

TEST_F(IdentityMergeTest, ADragAndATypingOfOneNoteMakeOneNote) {
    // A changes the place and B the text, which are versioned apart. In the text B is newer, in
    // the place A is, so the merged note takes one part from each and no conflict is counted.
    const NoteSide a{{ChangedBy(one, kA, MovedTo(300, 300)), two, three}, {}};
    const NoteSide b{{ChangedBy(one, kB, Typed("one B")), two, three}, {}};
    const NoteSide merged = MergedBothWays(a, b);
    // An ASSERT, as the lines below index into the notes and must not run on an empty list.
    ASSERT_EQ(merged.notes.size(), 3u);
    EXPECT_EQ(merged.notes[0].state.id, one.state.id);
    EXPECT_EQ(merged.notes[0].record.lines, std::vector<std::string>{"one B"});
    EXPECT_EQ(merged.notes[0].record.left, 300);
    EXPECT_EQ(merged.notes[0].record.top, 300);
    EXPECT_EQ(MergeByIdentity(a, b).conflicts, 0u);
}

TEST_F(IdentityMergeTest, DragsToTwoPlacesEndAtOnePlaceEverywhere) {
    const NoteSide a{{ChangedBy(one, kA, MovedTo(300, 300)), two}, {}};
    const NoteSide b{{ChangedBy(one, kB, MovedTo(400, 50)), two}, {}};
    const NoteSide merged = MergedBothWays(a, b);
    ASSERT_EQ(merged.notes.size(), 2u);
    const int left = merged.notes[0].record.left;
    // Which place wins is left open; what matters is that both directions pick the same one. The
    // count of two above shows that a conflict over the place, unlike one over text, splits off no
    // second note.
    EXPECT_TRUE(left == 300 || left == 400) << left;
}

TEST_F(IdentityMergeTest, APeelAndATypingElsewhereBothHold) {
    const NoteSide a{{one, two}, {PeeledNote(three)}};
    const NoteSide b{{ChangedBy(one, kB, Typed("one B")), two, three}, {}};
    const NoteSide merged = MergedBothWays(a, b);
    EXPECT_EQ(Texts(merged), (std::vector<std::string>{"one B", "two"}));
    // The tombstone has to outlive the merge: b still holds "three", and merging with b once more
    // would otherwise bring it back.
    ASSERT_EQ(merged.tombstones.size(), 1u);
    EXPECT_EQ(merged.tombstones[0].id, three.state.id);
}

TEST_F(IdentityMergeTest, ANoteChangedAfterItWasPeeledElsewhereStaysOnce) {
    const NoteSide a{{one, two}, {PeeledNote(three)}};
    // The tombstone knows the text of "three" at {A: 1}, while B's typing made it {A: 1, B: 1}.
    // The peel did not know that change, so the note stays, the tombstone goes and one conflict is
    // counted.
    const NoteSide b{{one, two, ChangedBy(three, kB, Typed("three B"))}, {}};
    const IdentityMerge merge = MergeByIdentity(a, b);
    EXPECT_EQ(Texts(merge.Side()), (std::vector<std::string>{"one", "three B", "two"}));
    EXPECT_TRUE(merge.tombstones.empty());
    EXPECT_EQ(merge.conflicts, 1u);
    MergedBothWays(a, b);
}

TEST_F(IdentityMergeTest, NotesMadeOnEachSideAreAllKept) {
    // The two notes are alike in text and place and differ only in identity and version. Pairing
    // them by content would lose one, so both empty texts are expected beside "one".
    const NoteSide a{{one, Made("", 0, 0, kA, NewNoteId())}, {}};
    const NoteSide b{{one, Made("", 0, 0, kB, NewNoteId())}, {}};
    EXPECT_EQ(Texts(MergedBothWays(a, b)), (std::vector<std::string>{"", "", "one"}));
}

TEST_F(IdentityMergeTest, ACopyStaysAsItWasWhenTheOriginalIsTypedIn) {
    VersionedNote copy = one;
    copy.state = {NewNoteId(), {}, {}};
    copy = ChangedBy(VersionedNote{}, kA, [&](NoteRecord& r) { r = one.record; });
    copy.state.id = NewNoteId();
    const NoteSide a{{one, copy}, {}};
    const NoteSide b{{ChangedBy(one, kB, Typed("one B"))}, {}};
    // The copy has an id of its own, so B's newer text reaches the original alone and the copy
    // keeps "one".
    const NoteSide merged = MergedBothWays(a, b);
    EXPECT_EQ(Texts(merged), (std::vector<std::string>{"one", "one B"}));
}

TEST_F(IdentityMergeTest, ThreeMachinesChangingOneNoteGiveTheSameNotesInAnyOrder) {
    const NoteSide a{{ChangedBy(one, kA, Typed("one A")), two}, {}};
    const NoteSide b{{ChangedBy(one, kB, Typed("one B")), two}, {}};
    const NoteSide c{{ChangedBy(one, kC, Typed("one C")), two}, {}};
    // One grouping serves as the yardstick, and every other order and grouping below has to equal
    // it, ids and versions included.
    const Outcome expected = OutcomeOf(Merged(Merged(a, b), c));
    const std::vector<const NoteSide*> sides = {&a, &b, &c};
    // Must start sorted: next_permutation stops after the last order, so a later start would skip
    // some of the six.
    std::vector<int> order = {0, 1, 2};
    do {
        const NoteSide& x = *sides[order[0]];
        const NoteSide& y = *sides[order[1]];
        const NoteSide& z = *sides[order[2]];
        EXPECT_EQ(OutcomeOf(Merged(Merged(x, y), z)), expected);
        EXPECT_EQ(OutcomeOf(Merged(x, Merged(y, z))), expected);
        // A conflict copy merged twice gives no further note.
        EXPECT_EQ(OutcomeOf(Merged(Merged(Merged(x, y), z), y)), expected);
    } while (std::next_permutation(order.begin(), order.end()));
    ASSERT_EQ(expected.size(), 4u);  // "one" kept, two split off, "two"
    // The split-off notes lie 10 px right of and below where they were.
    int splitOff = 0;
    for (const auto& [id, lines, left, top, version] : expected) {
        // Neither known id means the note was split off. "one" lay at 10, 10, so its split-off
        // notes are expected at 20, 20, even after several merges: the shift must not add up.
        if (id != one.state.id && id != two.state.id) {
            ++splitOff;
            EXPECT_EQ(left, 20);
            EXPECT_EQ(top, 20);
        }
    }
    EXPECT_EQ(splitOff, 2);
    // Two sides changing one text count as one conflict, though the merge gives two notes for it.
    EXPECT_EQ(MergeByIdentity(a, b).conflicts, 1u);
}

// A types into the note a conflict split off B's line while B, not knowing yet, goes on with
// that line in the original: B's later text meets A's in the split-off note, and both stay.
TEST_F(IdentityMergeTest, TypingIntoASplitOffNoteWhileItsLineGoesOnKeepsBoth) {
    const VersionedNote b1 = ChangedBy(one, kB, Typed("one B1"));
    const NoteSide a{{ChangedBy(one, kA, Typed("one A1"))}, {}};
    const NoteSide first = Merged(a, {{b1}, {}});
    ASSERT_EQ(Texts(first), (std::vector<std::string>{"one A1", "one B1"}));
    NoteSide typedOnA = first;
    // The note is picked by its text, so the test holds whichever of the two lines kept the
    // original id.
    for (VersionedNote& note : typedOnA.notes) {
        if (note.record.lines.front() == "one B1") {
            note = ChangedBy(note, kA, Typed("one B1 then A"));
        }
    }
    // Built on b1, not on the merged result, because B has not seen the split yet.
    const NoteSide b{{ChangedBy(b1, kB, Typed("one B1 B2"))}, {}};
    const NoteSide merged = MergedBothWays(typedOnA, b);
    // Plain "one B1" must be gone, since both later texts were made from it. A fourth note here
    // would mean the split-off note was made a second time.
    EXPECT_EQ(Texts(merged), (std::vector<std::string>{"one A1", "one B1 B2", "one B1 then A"}));
}

TEST_F(IdentityMergeTest, EqualChangesOnBothSidesJoinWithoutAConflict) {
    const NoteSide a{{ChangedBy(one, kA, Typed("same"))}, {}};
    const NoteSide b{{ChangedBy(one, kB, Typed("same"))}, {}};
    const IdentityMerge merge = MergeByIdentity(a, b);
    ASSERT_EQ(merge.notes.size(), 1u);
    EXPECT_EQ(merge.conflicts, 0u);
    const VersionVector& text = merge.notes[0].note.state.version[NotePart::kText];
    // Worked out: the note starts at {A: 1}, A's typing makes it {A: 2} and B's {A: 1, B: 1}. The
    // join takes the higher count for each machine, {A: 2, B: 1}, so neither side looks newer than
    // the result.
    EXPECT_EQ(text, (VersionVector{{kA, 2}, {kB, 1}}));
    MergedBothWays(a, b);
}

TEST_F(IdentityMergeTest, TheNoteBeingTypedInGoesOnWithItsText) {
    const NoteSide ours{{ChangedBy(one, kB, Typed("typing")), two}, {}};
    const NoteSide theirs{{ChangedBy(one, kA, Typed("zzz from A")), two}, {PeeledNote(two)}};
    // Every machine gets the same notes; the window being typed in shows the one with its text,
    // and is not peeled.
    const IdentityMerge merge = MergeByIdentity(ours, theirs, 0);
    EXPECT_EQ(OutcomeOf(merge.Side()), OutcomeOf(MergeByIdentity(ours, theirs).Side()));
    // "one" gives two notes, the kept and the split-off one; "two" is gone, as the tombstone knows
    // it at its present version.
    ASSERT_EQ(merge.notes.size(), 2u);
    // ours is the index of our note that a merged note continues, or nullopt for a note no window
    // here shows yet.
    const auto shownBy = [](const IdentityMerge& m, std::optional<std::size_t> window) {
        return std::find_if(m.notes.begin(), m.notes.end(),
                            [&](const IdentityMergedNote& n) { return n.ours == window; })
            ->note.record.lines;
    };
    EXPECT_EQ(shownBy(merge, 0), std::vector<std::string>{"typing"});
    EXPECT_EQ(shownBy(merge, std::nullopt), std::vector<std::string>{"zzz from A"});
    // A text the other side made from ours after it was saved is taken: nothing typed is lost.
    const NoteSide newer{{ChangedBy(ours.notes[0], kA, Typed("later"))}, {}};
    const IdentityMerge again = MergeByIdentity(ours, newer, 0);
    EXPECT_EQ(shownBy(again, 0), std::vector<std::string>{"later"});
    EXPECT_EQ(Texts(again.Side()), (std::vector<std::string>{"later", "two"}));
}

TEST_F(IdentityMergeTest, AnOlderVersionLosesToANewerOne) {
    const VersionedNote typed = ChangedBy(one, kB, Typed("one B"));
    const NoteSide older{{one, two}, {}};
    const NoteSide newer{{typed, two}, {}};
    EXPECT_EQ(Texts(MergedBothWays(older, newer)), (std::vector<std::string>{"one B", "two"}));
    // A peel that knew the note as it is wins; one that knew less does not.
    EXPECT_EQ(Texts(Merged(older, {{one}, {PeeledNote(two)}})), std::vector<std::string>{"one"});
    // This tombstone knows "one" only as it was before B typed, so the typed note survives it.
    EXPECT_EQ(Texts(Merged(newer, {{two}, {PeeledNote(one)}})),
              (std::vector<std::string>{"one B", "two"}));
}

TEST_F(IdentityMergeTest, FilesWithoutATrailerOnBothSidesGiveOneSetOfNotes) {
    const std::vector<NoteRecord> records = {one.record, two.record, three.record};
    const NoteSide a = SideOf(records, IdentitiesFromContent(records));
    // Two of the three records in another order: identities taken from content must not depend on
    // a record's position or on what else is in the list. If they did, up to five notes would come
    // out instead of three.
    const NoteSide b =
        SideOf({three.record, one.record}, IdentitiesFromContent({three.record, one.record}));
    const NoteSide merged = MergedBothWays(a, b);
    EXPECT_EQ(Texts(merged), (std::vector<std::string>{"one", "three", "two"}));
}

TEST_F(IdentityMergeTest, NotesWithoutAVersionPairByContentBeforeTheyCountAsNew) {
    const NoteSide versioned{{ChangedBy(one, kB, MovedTo(50, 50)), two}, {PeeledNote(three)}};
    // An older copy without a trailer: "one" where it was, "three" that was peeled, "four".
    const std::vector<NoteRecord> old = {one.record, three.record, SampleRecord({"four"}, 0, 0)};
    const NoteSide plain = SideOf(old, IdentitiesFromContent(old));
    const NoteSide merged = MergedBothWays(versioned, plain);
    // Of the three plain records only "four" is new. "one" joins the moved note and "three" stays
    // peeled, though neither brings a version to compare.
    EXPECT_EQ(Texts(merged), (std::vector<std::string>{"four", "one", "two"}));
    for (const VersionedNote& note : merged.notes) {
        if (note.record.lines.front() == "one") {
            EXPECT_EQ(note.state.id, one.state.id);
            // The plain copy still has "one" at 10; a place without a version must not undo B's
            // move to 50.
            EXPECT_EQ(note.record.left, 50);
        }
    }
}

TEST_F(IdentityMergeTest, NothingToWriteComparesNotesNotTombstonesDropped) {
    const NoteSide disk{{one, two}, {PeeledNote(three)}};
    // The first side is what the file holds, the second what would be written. Another order of
    // the same notes is no reason to write.
    EXPECT_TRUE(NothingToWrite(disk, {{two, one}, {PeeledNote(three)}}));
    EXPECT_TRUE(NothingToWrite(disk, {{one, two}, {}}));
    EXPECT_FALSE(NothingToWrite(disk, {{one, ChangedBy(two, kB, MovedTo(1, 1))}, {}}));
    // A note that is gone, with its new tombstone, has to reach the file.
    EXPECT_FALSE(NothingToWrite(disk, {{one}, {PeeledNote(three), PeeledNote(two)}}));
    // A tombstone the file does not have yet must be written even when the notes are equal, or
    // other machines would not learn of the peel.
    EXPECT_FALSE(NothingToWrite({{one, two}, {}}, disk));
}

TEST(UnitedTombstones, KeepTheNewestInOneOrderWhateverTheSide) {
    std::vector<Tombstone> a;
    std::vector<Tombstone> b;
    // Five more than the limit, dealt out in turn to both lists. The counter i + 1 serves as age
    // and the hash i as a label, so the five oldest are those with hashes 0 to 4.
    for (std::uint64_t i = 0; i < kMaxTombstones + 5; ++i) {
        NoteVersion version;
        version[NotePart::kText] = VersionVector{{kA, i + 1}};
        (i % 2 == 0 ? a : b).push_back({DerivedNoteId("peeled", {i}), version, i});
    }
    // The same note peeled on both sides at different versions is one tombstone knowing both.
    NoteVersion later;
    later[NotePart::kText] = VersionVector{{kB, 1}};
    // The hash 7 is not below 5, so this entry cannot upset the count of dropped ones, whichever
    // hash the joined tombstone keeps.
    b.push_back({a.back().id, later, 7});
    const std::vector<Tombstone> united = UnitedTombstones(a, b);
    EXPECT_EQ(united, UnitedTombstones(b, a));
    ASSERT_EQ(united.size(), kMaxTombstones);
    EXPECT_EQ(std::count_if(united.begin(), united.end(),
                            [](const Tombstone& t) { return t.contentHash < 5; }),
              0);
    const auto joined = std::find_if(united.begin(), united.end(),
                                     [&](const Tombstone& t) { return t.id == a.back().id; });
    ASSERT_NE(joined, united.end());
    EXPECT_EQ(joined->version[NotePart::kText].Of(kB), 1u);
}

}  // namespace
