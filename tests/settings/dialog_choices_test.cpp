#include "settings/dialog_choices.h"

#include <gtest/gtest.h>

TEST(BrowsedFilePath, KeepsTheChosenSpellingOfAMatchingExtensionAndReplacesAnyOther) {
    struct Case {
        const char* chosen;
        const char* ext;
        const char* expected;
    };
    const Case cases[] = {
        {"/home/u/old.dat", ".DAT", "/home/u/old.dat"},
        {"/home/u/old.Dat", ".DAT", "/home/u/old.Dat"},
        {"/home/u/notes.txt", ".DAT", "/home/u/notes.DAT"},
        {"/home/u/notes", ".LOG", "/home/u/notes.LOG"},
        {"/home/u/a.bmp", ".BMP", "/home/u/a.bmp"},
        {"/home/u/a.b.png", ".BMP", "/home/u/a.b.BMP"},
        {"/home/my.dir/kept", ".LOG", "/home/my.dir/kept.LOG"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BrowsedFilePath(c.chosen, c.ext), c.expected) << c.chosen;
    }
}

TEST(DragStyleChoice, FillWinsThenFrameAndNoneSelectedStoresThree) {
    EXPECT_EQ(DragStyleChoice(true, false), 1);
    EXPECT_EQ(DragStyleChoice(false, true), 2);
    EXPECT_EQ(DragStyleChoice(false, false), 3);
}
