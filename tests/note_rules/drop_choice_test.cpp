/*
 * Checks how ChooseDrop turns the dropped paths, the user's options and the note's flags into one
 * action. Each table row is a separate call with its own inputs, so rows can be added or moved
 * freely. The number of files is settled before locks matter, then the file's extension picks
 * picture or text, and the matching option and lock decide whether it goes ahead.
 */
#include "note_rules/drop_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr OptionFlags kBoth = ofDropTextFile | ofDropImageFile;

struct DropCase {
    // Printed when the row fails, since the paths and flags are not.
    const char* what;
    std::vector<std::string> paths;
    OptionFlags options;
    NoteFlags flags;
    DropAction action;
};

TEST(ChooseDrop, TheNameTheOptionsAndTheLockDecide) {
    // A lock blocks a drop only when the note has nfLocked and the options hold the lock for that
    // kind of file: ofImageLock for bitmaps, ofEditLock for text. More than one file gives
    // kTooMany while either drop option is on, even if the note is locked; with both off the
    // answer is kNothing.
    const DropCase cases[] = {
        {"a bitmap", {"/home/u/a.bmp"}, kBoth, 0, DropAction::kPicture},
        {"the extension in any case", {"/home/u/A.BmP"}, ofDropImageFile, 0, DropAction::kPicture},
        {"any other name is text", {"/home/u/a.bmp.txt"}, kBoth, 0, DropAction::kText},
        {"a name without extension", {"/home/u/notes"}, kBoth, 0, DropAction::kText},
        {"only the file's own name counts",
         {"/home/u/pics.bmp/readme"},
         kBoth,
         0,
         DropAction::kText},
        {"a bitmap never falls back to text", {"/a.bmp"}, ofDropTextFile, 0, DropAction::kNothing},
        {"text without its option", {"/a.txt"}, ofDropImageFile, 0, DropAction::kNothing},
        {"a bitmap on a note under the picture lock",
         {"/a.bmp"},
         kBoth | ofImageLock,
         nfLocked,
         DropAction::kNothing},
        {"the picture lock on an unlocked note",
         {"/a.bmp"},
         kBoth | ofImageLock,
         nfStuck,
         DropAction::kPicture},
        {"a locked note without the picture lock",
         {"/a.bmp"},
         kBoth | ofEditLock,
         nfLocked,
         DropAction::kPicture},
        {"text on a note under the edit lock",
         {"/a.txt"},
         kBoth | ofEditLock,
         nfLocked,
         DropAction::kNothing},
        {"text on a locked note under the picture lock only",
         {"/a.txt"},
         kBoth | ofImageLock,
         nfLocked,
         DropAction::kText},
        {"two files", {"/a.txt", "/b.bmp"}, ofDropTextFile, 0, DropAction::kTooMany},
        {"two files, locks or not",
         {"/a.txt", "/b.txt"},
         ofDropImageFile | ofEditLock | ofImageLock,
         nfLocked,
         DropAction::kTooMany},
        {"two files with both drops off", {"/a.txt", "/b.txt"}, 0, 0, DropAction::kNothing},
        {"no file", {}, kBoth, 0, DropAction::kNothing},
    };
    for (const DropCase& c : cases) {
        EXPECT_EQ(ChooseDrop(c.paths, c.options, c.flags), c.action) << c.what;
    }
}

}  // namespace
