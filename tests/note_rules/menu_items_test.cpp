/*
 * Checks the note menu's item table and the rules that read it: which caption an item shows in
 * either language, which items carry a shortcut letter, and when deleting is enabled. Captions are
 * looked up both from a table entry and from an item name, and the note's flags choose between the
 * two wordings of a state item.
 */
#include "note_rules/menu_items.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

TEST(NoteMenuItems, OnlyTheThreeStateItemsChangeWithTheFlags) {
    const std::set<std::string> byState = {"pumPostit_Edit", "pumPostit_Top",
                                           "pumPostit_Lock_Lock"};
    // Comparing every flag set with none set shows that an item ignores the flags; the three state
    // items are skipped here because their captions are expected to differ.
    const NoteFlags all = nfStuck | nfLocked | nfOnTop | nfStyleMask;
    for (const auto& item : NoteMenuItems()) {
        if (byState.contains(std::string(item.name))) {
            continue;
        }
        EXPECT_EQ(MenuCaption(item, false, all), MenuCaption(item, false, 0)) << item.name;
        EXPECT_EQ(MenuCaption(item, true, all), MenuCaption(item, true, 0)) << item.name;
    }
}

struct StateCaption {
    const char* name;
    NoteFlags flags;
    const char* japanese;
    const char* english;
};

// Each state item is tried with its own flag set alone, with only the other two set, and with all
// three, so a caption tied to the wrong flag fails. A name that isn't in the table gives an empty
// caption, not an error.
TEST(MenuCaption, StateItemsFollowTheirFlagOnly) {
    const StateCaption cases[] = {
        {"pumPostit_Edit", nfStuck, "編集する", "Edit"},
        {"pumPostit_Edit", nfLocked | nfOnTop, "貼る", "Stick"},
        {"pumPostit_Top", nfOnTop, "普通に表示", "Normal"},
        {"pumPostit_Top", nfStuck | nfLocked, "前面に表示", "Bring To Top"},
        {"pumPostit_Lock_Lock", nfLocked, "解除する", "Unlock"},
        {"pumPostit_Lock_Lock", nfStuck | nfOnTop, "ロックする", "Lock"},
        {"pumPostit_Edit", nfStuck | nfLocked | nfOnTop, "編集する", "Edit"},
        {"pumPostit_Top", nfStuck | nfLocked | nfOnTop, "普通に表示", "Normal"},
        {"pumPostit_Lock_Lock", nfStuck | nfLocked | nfOnTop, "解除する", "Unlock"},
        {"pumPostit_Help", nfStuck | nfLocked | nfOnTop, "ヘルプ...", "Help..."},
        {"pumPostit_Nothing", 0, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MenuCaption(c.name, false, c.flags), c.japanese) << c.name << " " << c.flags;
        EXPECT_EQ(MenuCaption(c.name, true, c.flags), c.english) << c.name << " " << c.flags;
    }
}

// The vectors are compared in order, so moving a shortcut item within the table fails this test as
// surely as changing its letter.
TEST(NoteMenuItems, NineShortcutItems) {
    std::vector<std::pair<std::string, char>> shortcuts;
    for (const auto& item : NoteMenuItems()) {
        if (item.shortcut != '\0') {
            shortcuts.emplace_back(item.name, item.shortcut);
        }
    }
    const std::vector<std::pair<std::string, char>> expected = {
        {"pumPostit_New_New", 'N'},     {"pumPostit_Del_Del", 'D'},   {"pumPostit_Font", 'F'},
        {"pumPostit_BColor", 'B'},      {"pumPostit_Lock_Lock", 'L'}, {"pumPostit_Lock_All", 'A'},
        {"pumPostit_Lock_Unlock", 'U'}, {"pumPostit_List", 'I'},      {"pumPostit_Close", 'E'},
    };
    EXPECT_EQ(shortcuts, expected);
    // ASSERT stops the test here on null, because the next line dereferences the result. Lookup is
    // case-sensitive, as the lowercase name shows.
    ASSERT_NE(FindNoteMenuItem("pumPostit_Lock_All"), nullptr);
    EXPECT_EQ(FindNoteMenuItem("pumPostit_Lock_All")->parent, "pumPostit_Lock");
    EXPECT_EQ(FindNoteMenuItem("pumpostit_lock_all"), nullptr);
}

struct DelCase {
    NoteFlags flags;
    OptionFlags options;
    int notes;
    bool enabled;
};

// The lock bars deletion only when the note is locked and the delete option is on; either one
// alone leaves it enabled. Separately, at least two notes must exist, so a count of 1 or 0
// disables it even with no flags.
TEST(PopupDelEnabled, BarredByTheDeleteLockAndForTheLastNote) {
    const DelCase cases[] = {
        {0, 0, 2, true},
        {nfLocked, ofDeleteLock, 2, false},
        {nfLocked, ofMoveLock | ofEditLock, 2, true},
        {nfStuck | nfOnTop, ofDeleteLock, 5, true},
        {0, 0, 1, false},
        {0, 0, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PopupDelEnabled(c.flags, c.options, c.notes), c.enabled)
            << c.flags << " " << c.options << " " << c.notes;
    }
}

}  // namespace
