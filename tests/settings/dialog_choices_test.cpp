/*
 * Checks how the settings dialog turns a browsed path or a pair of style buttons into the value it
 * keeps. The file lookup is passed in as a function, so no disk is touched.
 */
#include "settings/dialog_choices.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// Extensions are compared ignoring case. Just the last one is replaced, and a dot in a folder name
// such as my.dir does not count as one.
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

// A name without an extension gets ".dat", even where the bare name exists. Otherwise the ".DAT"
// form is tried first: both.DAT exists and stays, while old.txt becomes old.DAT, is not found, and
// gives way to the existing old.Dat.
TEST(BrowsedDataFilePath, TakesTheDefaultExtensionAndAnExistingFileOfAnotherCase) {
    const std::set<std::string> files = {"/h/petariko", "/h/petariko.dat", "/h/old.Dat",
                                         "/h/Keep.dat", "/h/both.dat",     "/h/both.DAT"};
    const auto exists = [&](const std::string& path) { return files.count(path) > 0; };
    const struct {
        const char* chosen;
        const char* expected;
    } cases[] = {
        {"/h/petariko", "/h/petariko.dat"},
        {"/h/new", "/h/new.dat"},
        {"/h/petariko.DAT", "/h/petariko.dat"},
        {"/h/old.txt", "/h/old.Dat"},
        {"/h/notes.txt", "/h/notes.DAT"},
        {"/h/keep.DAT", "/h/keep.DAT"},  // only the extension
        {"/h/both.DAT", "/h/both.DAT"},
        {"/my.dir/kept", "/my.dir/kept.dat"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BrowsedDataFilePath(c.chosen, ".DAT", ".dat", exists), c.expected) << c.chosen;
    }
}
