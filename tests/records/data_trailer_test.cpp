/*
 * Writes records and their note identities as data file text, alters that text as a cut write or a
 * hand edit would, and checks what ParseDataFile makes of it. TrailerFile supplies the usual data,
 * and Replaced edits a copy of the text. The outcome shows in the error, the trailer's state, the
 * identities paired with the records, and changedOutside, the indexes of changed or new records. A
 * record added by hand is extra data unless the count in the first line is raised too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "records/data_file.h"
#include "records/data_trailer.h"
#include "support/sample_records.h"

namespace {

constexpr MachineId kMachine = 0x1234;

// Gives every part of the note the same one-machine vector: VersionBy(kMachine, 2) sets each part
// to {0x1234: 2}.
NoteVersion VersionBy(MachineId machine, std::uint64_t changes) {
    NoteVersion version;
    for (VersionVector& part : version.parts) {
        part = VersionVector{{machine, changes}};
    }
    return version;
}

// Records and identities belong together by index: notes[i] is the identity of records[i]. Adding
// a record here also changes the counts in "end 3 1" and the index 3 that a record added by hand
// is expected to get.
struct TrailerFile {
    std::vector<NoteRecord> records = {
        SampleRecord({"one", "wrapped", "on"}, 10, 20),
        SampleRecord({"two"}, 30, 40),
        SampleRecord({"three"}, 50, 60),
    };
    NoteIdentities identities;

    TrailerFile() {
        for (std::size_t i = 0; i < records.size(); ++i) {
            identities.notes.push_back(
                {DerivedNoteId("test", {i}), VersionBy(kMachine, i + 1), {}});
        }
        identities.notes[0].wraps = {0};
        identities.tombstones.push_back({DerivedNoteId("test", {99}), VersionBy(0x99, 3),
                                         RecordHash(SampleRecord({"x"}, 0, 0))});
    }
    std::string Text() const { return DataFileText(records, identities); }
};

// Changes just the first match, which callers rely on: "3\r\n" first occurs as the record count,
// ahead of the line count 3 that opens the record of "one". If the text is not found the test
// fails, but the function goes on and returns its input unchanged.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(DataTrailer, WrittenTrailerReadsBackWithEveryIdentity) {
    const TrailerFile file;
    const std::string text = file.Text();
    // The second form turns just the first CRLF into LF, so the parser meets mixed line ends; the
    // inner loop adds a variant with no CR at all.
    for (const std::string& form : {text, Replaced(text, "\r\n", "\n")}) {
        SCOPED_TRACE(form.size());
        // Line ends do not count: the hashes are of the records as read.
        std::string lf;
        for (const char c : form) {
            if (c != '\r') {
                lf += c;
            }
        }
        for (const std::string& variant : {form, lf}) {
            const DataFileContents read = ParseDataFile(variant);
            EXPECT_TRUE(read.error.empty()) << read.error;
            EXPECT_EQ(read.records, file.records);
            EXPECT_EQ(read.trailer, TrailerState::kFits);
            EXPECT_EQ(read.identities, file.identities);
            EXPECT_TRUE(read.changedOutside.empty());
        }
    }
    EXPECT_NE(text.find(std::string(kTrailerMarker)), std::string::npos);
    // Without identities the file is written as before, with no trailer.
    EXPECT_EQ(DataFileText(file.records).find('#'), std::string::npos);
    EXPECT_EQ(ParseDataFile(DataFileText(file.records)).trailer, TrailerState::kNone);
}

TEST(DataTrailer, AFileCutInsideItsTrailerIsStillBeingWritten) {
    const std::string text = TrailerFile().Text();
    const std::size_t marker = text.find(kTrailerMarker);
    const std::size_t end = text.rfind("end ");
    // Each length keeps that many bytes from the front. Taking 5 off the end removes the two bytes
    // of the line end and three of the hash, so the trailer is incomplete; taking off 2 removes
    // the line end alone, and the trailer still fits.
    const struct {
        const char* what;
        std::size_t length;
        TrailerState state;
    } cases[] = {
        {"before the marker", marker, TrailerState::kNone},
        {"inside the marker", marker + 5, TrailerState::kNone},
        {"after the marker", marker + kTrailerMarker.size() + 2, TrailerState::kIncomplete},
        {"inside an entry", marker + kTrailerMarker.size() + 30, TrailerState::kIncomplete},
        {"before the end line", end, TrailerState::kIncomplete},
        {"inside the end line's hash", text.size() - 5, TrailerState::kIncomplete},
        {"before the end line's line end", text.size() - 2, TrailerState::kFits},
        {"whole", text.size(), TrailerState::kFits},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DataFileContents read = ParseDataFile(std::string_view(text).substr(0, c.length));
        EXPECT_EQ(read.trailer, c.state);
        EXPECT_EQ(read.records.size(), 3u);
        // A marker cut short is no marker: the file is damaged, never taken as complete.
        EXPECT_EQ(read.damaged(), std::string(c.what) == "inside the marker");
    }
}

// The trailer is turned down while the records before it stay usable: the parse has no error and
// returns them unchanged, and the state alone tells of the misfit.
TEST(DataTrailer, ATrailerThatCannotBeRightDoesNotFit) {
    const TrailerFile file;
    const std::string first = NoteIdText(file.identities.notes[0].id);
    const std::string second = NoteIdText(file.identities.notes[1].id);
    const std::string peeled = NoteIdText(file.identities.tombstones[0].id);
    // "end 3 1" counts the three notes and the one peeled note, so a 4 there contradicts the
    // entries. Of the two id cases, one repeats an id among the notes and the other gives the
    // peeled entry the id of a note.
    const struct {
        const char* what;
        std::function<std::string(std::string)> change;
    } cases[] = {
        {"one identity twice", [&](std::string t) { return Replaced(t, second, first); }},
        {"a peeled identity on a note", [&](std::string t) { return Replaced(t, peeled, first); }},
        {"a count that is not the entries'",
         [](std::string t) { return Replaced(t, "end 3 1", "end 4 1"); }},
        {"a line that does not read", [](std::string t) { return Replaced(t, "note ", "nose "); }},
        {"a version that does not read", [](std::string t) { return Replaced(t, ":1 ", ":01 "); }},
        {"a wrap past the record's lines", [](std::string t) { return Replaced(t, " 1 ", " 8 "); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DataFileContents read = ParseDataFile(c.change(file.Text()));
        EXPECT_EQ(read.trailer, TrailerState::kDoesNotFit);
        EXPECT_TRUE(read.error.empty()) << read.error;
        EXPECT_EQ(read.records, file.records);
    }
}

TEST(DataTrailer, OnlyBlankLinesMayStandBesideIt) {
    const std::string text = TrailerFile().Text();
    const std::size_t marker = text.find(kTrailerMarker);
    // A whole, readable record: what makes it an error is its place beyond the count of 3, not its
    // form.
    const std::string extraRecord = RecordText(SampleRecord({"extra"}, 0, 0));
    EXPECT_EQ(ParseDataFile(text + "\r\n\r\n").trailer, TrailerState::kFits);
    EXPECT_TRUE(ParseDataFile(std::string(text).insert(marker, "\r\n")).error.empty());
    // Records beyond the count stay damage, before the trailer or after it.
    EXPECT_EQ(ParseDataFile(std::string(text).insert(marker, extraRecord)).error,
              ExtraDataMessage(3));
    EXPECT_EQ(ParseDataFile(text + extraRecord).error, ExtraDataMessage(3));
}

TEST(DataTrailer, RecordsReorderedByHandKeepTheirIdentities) {
    TrailerFile file;
    const std::string text = file.Text();
    const std::string one = RecordText(file.records[0]);
    const std::string three = RecordText(file.records[2]);
    // The placeholder keeps the two texts apart. Putting "three" straight in place of "one" would
    // leave two copies of "three", and the next replacement would hit the first and undo the
    // change. The order goes from 1,2,3 to @,2,3 to @,2,1 to 3,2,1.
    std::string swapped = Replaced(text, one, "@ONE@");
    swapped = Replaced(swapped, three, one);
    swapped = Replaced(swapped, "@ONE@", three);

    const DataFileContents read = ParseDataFile(swapped);
    ASSERT_EQ(read.trailer, TrailerState::kFits);
    ASSERT_EQ(read.records.size(), 3u);
    EXPECT_EQ(read.records[0].lines, file.records[2].lines);
    EXPECT_EQ(read.identities.notes[0], file.identities.notes[2]);
    EXPECT_EQ(read.identities.notes[1], file.identities.notes[1]);
    EXPECT_EQ(read.identities.notes[2], file.identities.notes[0]);
    EXPECT_TRUE(read.changedOutside.empty());
}

TEST(DataTrailer, ARecordEditedByHandGetsANewVersion) {
    TrailerFile file;
    // The edited record no longer has the hash in its entry, but the entry and the record left
    // without a partner stand at the same place, so they stay a pair and index 1 is reported as
    // changed.
    const std::string edited = Replaced(file.Text(), "two\r\n", "two!\r\n");
    DataFileContents read = ParseDataFile(edited);
    ASSERT_EQ(read.trailer, TrailerState::kFits);
    EXPECT_EQ(read.identities.notes[1].id, file.identities.notes[1].id);
    EXPECT_EQ(read.changedOutside, std::vector<std::size_t>{1});

    // Raises the versions in place for the indexes given. The change is made by a machine other
    // than kMachine, so kNewer requires that the earlier count 2 of 0x1234 is not lost.
    VersionOutsideChanges(read.identities, read.changedOutside, 0x77);
    const NoteVersion& before = file.identities.notes[1].version;
    for (const NotePart part : kAllNoteParts) {
        EXPECT_EQ(CompareVersions(read.identities.notes[1].version[part], before[part]),
                  Causality::kNewer);
    }
    EXPECT_EQ(read.identities.notes[0], file.identities.notes[0]);
}

TEST(DataTrailer, RecordsRemovedOrAddedByHandArePeeledOrNew) {
    TrailerFile file;
    const NoteRecord added = SampleRecord({"four"}, 0, 0);
    std::string text = Replaced(file.Text(), RecordText(file.records[1]), RecordText(added));
    text = Replaced(text, "3\r\n", "3\r\n");
    // The record of "two" replaced by a new one at its place keeps its identity, changed.
    DataFileContents read = ParseDataFile(text);
    ASSERT_EQ(read.trailer, TrailerState::kFits);
    EXPECT_EQ(read.identities.notes[1].id, file.identities.notes[1].id);
    EXPECT_EQ(read.changedOutside, std::vector<std::size_t>{1});

    // "two" taken out and the count lowered: its entry becomes a peeled note.
    text = Replaced(file.Text(), RecordText(file.records[1]), "");
    // The first "3\r\n" is the record count. Left at 3, it would promise a record that is no
    // longer there.
    text = Replaced(text, "3\r\n", "2\r\n");
    read = ParseDataFile(text);
    ASSERT_EQ(read.trailer, TrailerState::kFits);
    ASSERT_EQ(read.identities.notes.size(), 2u);
    EXPECT_EQ(read.identities.notes[1].id, file.identities.notes[2].id);
    ASSERT_EQ(read.identities.tombstones.size(), 2u);
    // The new peeled note comes after the one the file already had. Its hash can only come from
    // the trailer's entry, as the record itself is gone from the text.
    EXPECT_EQ(read.identities.tombstones[1].id, file.identities.notes[1].id);
    EXPECT_EQ(read.identities.tombstones[1].contentHash, RecordHash(file.records[1]));

    // A record added by hand with the count raised gets an identity from its content.
    text = Replaced(file.Text(), "#", RecordText(added) + "#");
    text = Replaced(text, "3\r\n", "4\r\n");
    read = ParseDataFile(text);
    ASSERT_EQ(read.trailer, TrailerState::kFits);
    ASSERT_EQ(read.identities.notes.size(), 4u);
    EXPECT_EQ(read.identities.notes[3].id, ContentNoteId(RecordHash(added), 0));
    EXPECT_EQ(read.changedOutside, std::vector<std::size_t>{3});
}

TEST(DataTrailer, RecordsCopiedByHandGetIdentitiesOfTheirOwn) {
    // A trailer whose identities came from content, one of them that of a second equal record.
    const NoteRecord a = SampleRecord({"a"}, 0, 0);
    const NoteRecord b = SampleRecord({"b"}, 0, 0);
    // The record of b carries the id that a second copy of a would get. The file becomes a, b, a,
    // a with the ids for (a, 0) and (a, 1) both taken, so the two new copies need other ids to
    // stay distinct.
    NoteIdentities identities;
    identities.notes.push_back({ContentNoteId(RecordHash(a), 0), {}, {}});
    identities.notes.push_back({ContentNoteId(RecordHash(a), 1), {}, {}});
    std::string text = DataFileText({a, b}, identities);
    text = Replaced(text, "2\r\n", "4\r\n");
    text = Replaced(text, "#", RecordText(a) + RecordText(a) + "#");

    const DataFileContents read = ParseDataFile(text);
    ASSERT_EQ(read.trailer, TrailerState::kFits);
    ASSERT_EQ(read.identities.notes.size(), 4u);
    std::vector<NoteId> ids;
    for (const NoteState& note : read.identities.notes) {
        ids.push_back(note.id);
    }
    // Sorting puts equal ids side by side, which adjacent_find needs to notice a repeat.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    // What was read is written and read back as it was.
    const DataFileContents back = ParseDataFile(DataFileText(read.records, read.identities));
    EXPECT_EQ(back.trailer, TrailerState::kFits);
    EXPECT_EQ(back.identities, read.identities);
}

TEST(DataTrailer, IdentitiesFromContentAreTheSameEverywhereAndDistinctForEqualRecords) {
    const std::vector<NoteRecord> records = {SampleRecord({"a"}, 0, 0), SampleRecord({"b"}, 0, 0),
                                             SampleRecord({"a"}, 0, 0)};
    const NoteIdentities first = IdentitiesFromContent(records);
    EXPECT_EQ(first, IdentitiesFromContent(records));
    EXPECT_NE(first.notes[0].id, first.notes[2].id);
    EXPECT_EQ(first.notes[0].id, ContentNoteId(RecordHash(records[0]), 0));
    EXPECT_TRUE(first.notes[1].version.Unversioned());
}

TEST(DataTrailer, TheTrailerCountsTowardTheWriteBound) {
    const TrailerFile file;
    const DataText pieces = DataFileTextPieces(file.records, file.identities);
    EXPECT_EQ(pieces.Joined(), file.Text());
    EXPECT_GT(pieces.bytes(), DataFileTextPieces(file.records).bytes());
    const std::string path = ::testing::TempDir() + "/trailer_bound.dat";
    // The bound is the size of the records alone. The trailer makes the text longer than that, so
    // the save has to fail; counting just the records would let it through.
    EXPECT_FALSE(SaveDataFileText(path, pieces, false, DataFileTextPieces(file.records).bytes()));
}

}  // namespace
