/*
 * Checks how a history entry or the new-note defaults turn into attributes, how one group of
 * attributes is copied onto a preview, and how the preview becomes the result of a restore.
 * KeptEntry and BoldDefaults supply the two sources, and both pass through AttributesOf so that
 * they can be compared and mixed in one form. The last test stands apart and covers the length
 * limit for picture paths.
 */
#include "note_rules/history_choice.h"

#include <gtest/gtest.h>

#include "records/history_file.h"
#include "settings/settings_values.h"

namespace {

HistoryEntry KeptEntry() {
    HistoryEntry entry;
    entry.width = 400;
    entry.height = 300;
    entry.color = 0x00C0FFC0;
    entry.font.name = "IPAGothic";
    entry.font.color = 0x000000FF;
    entry.font.size = 14;
    // State bits, two style bits and 0x100 are mixed on purpose: applying the style group must
    // copy them whole, while RestoreResultOf must drop all but the style bits.
    entry.flags = nfStuck | nfLocked | nfOnTop | nfItalic | nfUnderline | 0x100;
    entry.font.style = FontStyleFromFlags(entry.flags);
    entry.picturePath = "/pictures/cat.bmp";
    entry.text = "one\r\ntwo\r\n";
    return entry;
}

NewNoteDefaults BoldDefaults() {
    NewNoteDefaults defaults;
    defaults.font.style.bold = true;
    defaults.picturePath = "/pictures/default.bmp";
    return defaults;
}

TEST(HistoryChoice, EachGroupTakesOnlyItsOwnAttributes) {
    const NoteAttributes entry = AttributesOf(KeptEntry());
    const NoteAttributes defaults = AttributesOf(BoldDefaults());
    EXPECT_EQ(defaults.flags, nfBold);  // the defaults' flags are their style bits

    struct Case {
        AttributeGroup group;
        NoteAttributes expected;
    };
    // Each expectation begins as a copy of the defaults, so an attribute that leaks in from
    // another group makes the comparison fail.
    NoteAttributes size = defaults, color = defaults, name = defaults, style = defaults,
                   picture = defaults;
    size.width = 400;
    size.height = 300;
    color.color = 0x00C0FFC0;
    name.font.name = "IPAGothic";
    // The entry's italic and underline replace the defaults' bold; they are not added to it.
    style.font.style = FontStyle{false, true, true, false};
    style.font.color = 0x000000FF;
    style.font.size = 14;
    style.flags = entry.flags;  // the whole value, shown in the preview
    picture.picturePath = "/pictures/cat.bmp";
    const Case cases[] = {
        {AttributeGroup::kSize, size},       {AttributeGroup::kColor, color},
        {AttributeGroup::kFontName, name},   {AttributeGroup::kFontStyle, style},
        {AttributeGroup::kPicture, picture},
    };
    for (const Case& c : cases) {
        NoteAttributes preview = defaults;
        ApplyGroup(preview, c.group, entry);
        EXPECT_EQ(preview, c.expected) << static_cast<int>(c.group);
    }
}

TEST(HistoryChoice, SizesThatCannotBeSeenBecomeTheDragMinimum) {
    HistoryEntry entry = KeptEntry();
    entry.width = 0;
    entry.height = -5;
    NewNoteDefaults defaults;
    defaults.width = -1;
    // A height of 1 is positive and so is kept, although it is below the 20 that replaces -5.
    defaults.height = 1;
    EXPECT_EQ(AttributesOf(entry).width, 30);
    EXPECT_EQ(AttributesOf(entry).height, 20);
    EXPECT_EQ(AttributesOf(defaults).width, 30);
    EXPECT_EQ(AttributesOf(defaults).height, 1);
}

TEST(HistoryChoice, TheResultCarriesOnlyStyleFlagsAndWhatTheBoxesChose) {
    const NoteAttributes preview = AttributesOf(KeptEntry());
    struct Case {
        bool picture, text;
        const char* expectedPath;
        const char* expectedText;
    };
    const Case cases[] = {
        {true, true, "/pictures/cat.bmp", "one\ntwo"},
        {false, true, "", "one\ntwo"},
        {true, false, "/pictures/cat.bmp", ""},
        {false, false, "", ""},
    };
    for (const Case& c : cases) {
        // The text is the last argument, not the CRLF text of the entry, and a box left unticked
        // gives an empty string.
        const RestoreResult result = RestoreResultOf(3, preview, c.picture, c.text, "one\ntwo");
        EXPECT_EQ(result.index, 3);
        EXPECT_EQ(result.attributes.flags, nfItalic | nfUnderline);
        EXPECT_EQ(result.attributes.picturePath, c.expectedPath);
        EXPECT_EQ(result.text, c.expectedText);
        EXPECT_EQ(result.attributes.width, 400);
        EXPECT_EQ(result.attributes.font.style, (FontStyle{false, true, true, false}));
    }
}

TEST(HistoryChoice, PicturePathsAreBoundedInCharacters) {
    std::string wide;
    // The character takes three bytes in UTF-8, so this path has 741 bytes but only 247 characters
    // and still fits.
    for (int i = 0; i < 247; ++i) {
        wide += "ペ";
    }
    EXPECT_FALSE(IsHistoryPicturePathTooLong(wide));
    EXPECT_EQ(QuotedHistoryPicturePath(wide), wide);
    EXPECT_TRUE(IsHistoryPicturePathTooLong(wide + "x"));
    EXPECT_EQ(QuotedHistoryPicturePath(wide + "x"), wide + "…");
    // The cut keeps the first 247 characters, here x and 246 wide ones, so just the last three
    // bytes go before the ellipsis is added.
    EXPECT_EQ(QuotedHistoryPicturePath("x" + wide), "x" + wide.substr(0, wide.size() - 3) + "…");
    EXPECT_FALSE(IsHistoryPicturePathTooLong(""));
}

}  // namespace
