/*
 * Checks the text form of a note record: what RecordText writes, what ReadNoteRecord takes back,
 * and what becomes of values that do not fit. Expected texts are put together line by line and
 * read through a LineReader, which splits the input before the fields are cut out by width.
 * Writing and reading are tested against each other and against literal texts, so a mistake made
 * alike in both still shows. RecordDraft, which stores lines straight from a UTF-16 text, must
 * give the same bytes as a record of those lines.
 */
#include "records/note_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/line_reader.h"
#include "support/sample_records.h"

namespace {

// The end is put after the last line too, as a stored record has it. The default is what
// RecordText writes; reading takes a bare LF as well.
std::string Lines(const std::vector<std::string>& lines, const char* end = "\r\n") {
    std::string text;
    for (const std::string& line : lines) {
        text += line + end;
    }
    return text;
}

Result<NoteRecord> Read(const std::string& text) {
    // A new reader starts at the first byte and its position is lost on return, so this reads one
    // record only. Reading several in a row needs one reader kept across the calls.
    LineReader reader(text);
    return ReadNoteRecord(reader);
}

NoteRecord Example() {
    return SampleRecord({"abc", "de"}, 10, 20);
}

TEST(NoteRecord, WorkedExampleIsStoredAndReadBack) {
    // In order: the number of text lines, the lines, then left, top, width and height in 4
    // characters each, colour and font colour in 8 each with the font size in 3, the font name,
    // and the flags in 8 with the picture path right behind.
    const std::string expected =
        Lines({"2", "abc", "de", "  10  20 200  80", " 8454143       0 10", "System", "       0"});
    EXPECT_EQ(RecordText(Example()), expected);

    const Result<NoteRecord> read = Read(expected);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(*read, Example());
}

TEST(NoteRecord, NegativePositionsAndPathRoundTrip) {
    NoteRecord record = Example();
    record.left = -150;
    record.top = -999;
    record.flags = nfStuck | nfOnTop | nfBold;
    record.font.style.bold = true;  // as a note's record holds it: the style bit and the style
    record.picturePath = "/home/user/写真/" + std::string(300, 'p') + ".bmp";
    const std::string text = RecordText(record);
    // Four characters leave no room for a space before -999, so the fields touch. They can be told
    // apart only by width, not by splitting at spaces.
    EXPECT_NE(text.find("-150-999 200  80\r\n"), std::string::npos);
    // The path follows the flags directly and is kept whole, however long.
    EXPECT_NE(text.find("      21/home/user/写真/"), std::string::npos);

    const Result<NoteRecord> read = Read(text);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(*read, record);
}

TEST(NoteRecord, LoadedNoteTakesLowByteOfStoredFlags) {
    // 503 is 0x1F7. Reading keeps the whole number; LoadedNoteFlags then cuts it to the low byte,
    // 0xF7.
    const Result<NoteRecord> read =
        Read(Lines({"0", "   0   0 200  80", " 8454143       0 10", "System", "     503"}));
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->flags, 0x1F7u);
    EXPECT_EQ(LoadedNoteFlags(read->flags), 0xF7u);
    EXPECT_EQ(LoadedFontStyle(read->flags), (FontStyle{true, true, true, true}));
    EXPECT_EQ(LoadedFontStyle(nfBold | nfUnderline), (FontStyle{true, false, true, false}));
    EXPECT_TRUE(read->lines.empty());
}

TEST(NoteRecord, LongTextLineIsSplitAtCharacterBoundaryAndCounted) {
    std::string kana;  // 100 characters of 3 bytes: 300 bytes
    for (int i = 0; i < 100; ++i) {
        kana += "あ";
    }
    NoteRecord record = Example();
    record.lines = {"first", kana, ""};
    const std::string text = RecordText(record);
    EXPECT_EQ(text.substr(0, 3), "4\r\n");

    const Result<NoteRecord> read = Read(text);
    ASSERT_TRUE(read.ok()) << read.error();
    ASSERT_EQ(read->lines.size(), 4u);
    // 85 characters of 3 bytes fill the 255 bytes of the first piece, and the other 15 make the 45
    // bytes of the second. The count written first is therefore 4, not 3: it counts stored lines,
    // or the reader would take the last text line for the geometry.
    EXPECT_EQ(read->lines[1].size(), 255u);
    EXPECT_EQ(read->lines[2].size(), 45u);
    EXPECT_EQ(read->lines[1] + read->lines[2], kana);
    EXPECT_EQ(read->lines[3], "");
}

// A record whose lines are stored as they are gives them back from its text alone, so a note's
// lines need not be kept beside the text that will be written.
TEST(NoteRecord, LinesStoredAsTheyAreAreGivenBackFromItsText) {
    const std::string limit(kMaxStoredLineBytes, 'x');
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        bool asTheyAre;
    };
    // A carriage return at the end of a line survives because "cr\r" is stored with its own CR
    // before the CR LF, and reading takes only one CR away with the LF. A line feed or an overlong
    // line comes back as two lines, so those cases are false.
    const std::vector<Case> cases = {
        {"none", {}, true},
        {"latin and kana", {"first", "日本語のメモ", "last"}, true},
        {"empty lines", {"", "a", "", ""}, true},
        {"a carriage return inside and at the end", {"a\rb", "cr\r", "\r"}, true},
        {"a line at the limit", {limit, "b"}, true},
        {"a line over it", {limit + "y"}, false},
        {"a line end inside", {"one\ntwo"}, false},
    };
    for (const Case& c : cases) {
        NoteRecord record = Example();
        record.lines = c.lines;
        EXPECT_EQ(StoresLinesAsTheyAre(record), c.asTheyAre) << c.name;
        if (c.asTheyAre) {
            // The number of lines is passed in by the caller. The check runs only where the lines
            // are stored unchanged, since otherwise the text holds more lines than the record.
            EXPECT_EQ(LinesOfRecordText(RecordText(record), record.lines.size()), record.lines)
                << c.name;
        }
    }
}

TEST(NoteRecord, LineEndsInsideFieldsDoNotBreakTheRecord) {
    NoteRecord record = Example();
    record.lines = {"one\ntwo", "cr\r"};
    record.font.name = "Mono\nspace";
    record.picturePath = "/tmp/a\nb.bmp";
    // A second record follows directly: if a line end in a field added a line that was not
    // counted, the reader would be out of step and the second record would come out wrong.
    const std::string text = RecordText(record) + RecordText(Example());

    LineReader reader(text);
    const Result<NoteRecord> first = ReadNoteRecord(reader);
    ASSERT_TRUE(first.ok()) << first.error();
    // The inner line feed makes two lines of one, so the stored count is 3 for a record that had
    // 2.
    EXPECT_EQ(first->lines, (std::vector<std::string>{"one", "two", "cr\r"}));
    EXPECT_EQ(first->font.name, "Mono");
    EXPECT_EQ(first->picturePath, "");  // a cut path could name another file
    const Result<NoteRecord> second = ReadNoteRecord(reader);
    ASSERT_TRUE(second.ok()) << second.error();
    EXPECT_EQ(*second, Example());
}

TEST(NoteRecord, ValuesBeyondTheirFieldsAreKeptReadable) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*set)(NoteRecord&);
        const char* geometry;
        const char* colours;
        const char* flags;
    };
    // Each value is fitted to its width: 20000 becomes 9999 in 4 characters and -1000 becomes
    // -999, while the font size has 3 and ends at 999 or -99. Colours and flags are not clamped:
    // 0x8000000F is too long for 8 characters and keeps 0x00000F, 15; 0xFFFFFFFF fits as -1;
    // 0x7FFFFF13 keeps 0x13, 19. One character too many would shift the fields after it.
    const Case cases[] = {
        {"too far left and too large", [](NoteRecord& r) { r.left = -5000, r.width = 20000; },
         "-999  209999  80", " 8454143       0 10", "       0"},
        {"too far down and too small", [](NoteRecord& r) { r.top = 123456, r.height = -1000; },
         "  109999 200-999", " 8454143       0 10", "       0"},
        {"font size too large", [](NoteRecord& r) { r.font.size = 5000; }, "  10  20 200  80",
         " 8454143       0999", "       0"},
        {"font size too small", [](NoteRecord& r) { r.font.size = -500; }, "  10  20 200  80",
         " 8454143       0-99", "       0"},
        {"system colour keeps its RGB bits", [](NoteRecord& r) { r.color = 0x8000000F; },
         "  10  20 200  80", "      15       0 10", "       0"},
        {"negative colour that fits", [](NoteRecord& r) { r.font.color = 0xFFFFFFFF; },
         "  10  20 200  80", " 8454143      -1 10", "       0"},
        {"wide flags keep the low byte", [](NoteRecord& r) { r.flags = 0x7FFFFF13; },
         "  10  20 200  80", " 8454143       0 10", "      19"},
    };
    for (const Case& c : cases) {
        NoteRecord record = Example();
        c.set(record);
        const std::string text = RecordText(record);
        EXPECT_EQ(text, Lines({"2", "abc", "de", c.geometry, c.colours, "System", c.flags}))
            << c.what;
        // Only success is checked here: a value that was cut to fit does not read back as it was
        // set.
        EXPECT_TRUE(Read(text).ok()) << c.what;
    }
}

TEST(NoteRecord, ReportsTheFirstFieldThatDoesNotConvert) {
    struct Case {
        std::vector<std::string> lines;
        const char* error;
    };
    // The message quotes the field as cut out, leading spaces included, and a line that ends too
    // early gives an empty field. The last four rows show the order of conversion: each puts right
    // the field the row before reported, so the next bad one comes up.
    const Case cases[] = {
        {{"x"}, "'x' は整数ではありません"},
        {{"0", "  1x  20 200  80", " 8454143       0 10", "S", "       0"},
         "'  1x' は整数ではありません"},
        {{"0", "  10  20 200", " 8454143       0 10", "S", "       0"}, "'' は整数ではありません"},
        // Colour comes before the flags, the flags before font colour and size.
        {{"0", "  10  20 200  80", " 845414x       x 1x", "S", "      x0"},
         "' 845414x' は整数ではありません"},
        {{"0", "  10  20 200  80", " 8454143       x 1x", "S", "      x0"},
         "'      x0' は整数ではありません"},
        {{"0", "  10  20 200  80", " 8454143       x 1x", "S", "       0"},
         "'       x' は整数ではありません"},
        {{"0", "  10  20 200  80", " 8454143       0 1x", "S", "       0"},
         "' 1x' は整数ではありません"},
    };
    for (const Case& c : cases) {
        const Result<NoteRecord> read = Read(Lines(c.lines));
        // The error may be looked at only once the read is known to have failed.
        ASSERT_FALSE(read.ok()) << c.error;
        EXPECT_EQ(read.error(), c.error);
    }
}

TEST(NoteRecord, ReadsShiftJisLfOnlyAndHexadecimalFields) {
    // "メモ" and the font name "ＭＳ ゴシック" in Shift JIS, lines ending in LF only.
    const std::string text = Lines(
        {"1", "\x83\x81\x83\x82", "  10  20 200  80", "     $FF       0 10",
         "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e", "      16C:\\\x89\xe6\x91\x9c.bmp"},
        "\n");
    // The text comes out as UTF-8 whatever it was stored in, and the path starts right after the 8
    // characters of the flags. A leading $ marks a hexadecimal number, so $FF reads as 255.
    const Result<NoteRecord> read = Read(text);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->lines, std::vector<std::string>{"メモ"});
    EXPECT_EQ(read->color, 0xFFu);
    EXPECT_EQ(read->font.name, "ＭＳ ゴシック");
    EXPECT_EQ(read->flags, 16u);
    EXPECT_EQ(read->picturePath, "C:\\画像.bmp");
}

TEST(NoteRecord, HugeCountStopsAtTheEndOfTheText) {
    // Only one of the promised lines is there. The reader must stop at the end instead of going
    // round two billion times, and the error is that of the geometry, which is then read as an
    // empty line.
    const Result<NoteRecord> read = Read(Lines({"2000000000", "abc"}));
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error(), "'' は整数ではありません");
}

// A draft's lines are places in a UTF-16 text; what it stores is what a record of the same lines
// stores, and a lone surrogate is stored as '?', as the toolkit's own conversion gives it.
TEST(RecordDraft, GivesTheRecordOfItsLinesAndKnowsItsText) {
    const std::u16string text = u"a\u00e9\u65e5\U0001F600\xD800x\xDC00 \xD83D";
    NoteRecord fields = SampleRecord({}, 10, 20);
    fields.picturePath = "/tmp/p.bmp";
    TextPlaces places;
    places.text = text;
    // Each place is a start and a length in UTF-16 units, not characters: the emoji takes units 3
    // and 4, so {0, 5} ends right behind it. {5, 5} covers the three lone surrogates, the x and
    // the space and becomes "?x? ?". Places may be empty and need not be in order.
    places.lines = {{0, 5}, {5, 0}, {5, 5}, {0, 0}};
    const RecordDraft draft(fields, places);

    NoteRecord record = fields;
    record.lines = {"a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80", "", "?x? ?", ""};
    EXPECT_EQ(draft.ToRecord(), record);
    std::string expected;
    AppendNoteRecord(expected, record);
    // Text already there shows that AppendTo adds to the string instead of replacing it.
    std::string made = "kept";
    draft.AppendTo(made);
    EXPECT_EQ(made, "kept" + expected);
    EXPECT_TRUE(draft.Gives(expected));
    // One byte more or less must not count as the same text, so a comparison that stops at the
    // shorter length would fail here.
    EXPECT_FALSE(draft.Gives(expected + "x"));
    EXPECT_FALSE(draft.Gives(expected.substr(0, expected.size() - 1)));
}

TEST(LineReader, SplitsOnLfAndCrLfWithOrWithoutFinalEnd) {
    LineReader reader("a\r\nb\n\r\nc");
    std::vector<std::string> lines;
    // AtEnd has to be asked before each read: at the end ReadLine gives an empty string, which
    // looks just like an empty line.
    while (!reader.AtEnd()) {
        lines.push_back(reader.ReadLine());
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(reader.ReadLine(), "");
}

}  // namespace
