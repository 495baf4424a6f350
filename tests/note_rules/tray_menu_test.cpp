/*
 * Checks the tray icon's menu and hover text in both languages: no command occurs twice, the
 * captions are not empty, and the tip carries the note count.
 */
#include "note_rules/tray_menu.h"

#include <gtest/gtest.h>

#include <set>

TEST(TrayMenu, OffersEveryCommandOnceInBothLanguages) {
    std::set<TrayCommand> seen;
    for (const TrayMenuItem& item : TrayMenuItems()) {
        EXPECT_TRUE(seen.insert(item.command).second) << item.name;
        EXPECT_FALSE(TrayCaption(item, false).empty()) << item.name;
        EXPECT_FALSE(TrayCaption(item, true).empty()) << item.name;
    }
    // With the insert check above, this makes the menu exactly seven items long.
    EXPECT_EQ(seen.size(), 7U);
    EXPECT_EQ(TrayCaption(TrayMenuItems().front(), false), "新しいメモ");
    EXPECT_EQ(TrayCaption(TrayMenuItems().back(), true), "Exit");
}

TEST(TrayMenu, ToolTipNamesTheProgramAndCountsTheNotes) {
    struct Case {
        int count;
        bool english;
        const char* tip;
    };
    // English drops the plural only at 1, and a count below zero reads as 0.
    for (const Case& c : {Case{1, false, "ペタリコ for Windows (メモ 1 枚)"},
                          Case{12, false, "ペタリコ for Windows (メモ 12 枚)"},
                          Case{1, true, "ペタリコ for Windows (1 note)"},
                          Case{3, true, "ペタリコ for Windows (3 notes)"},
                          Case{-1, true, "ペタリコ for Windows (0 notes)"}}) {
        EXPECT_EQ(TrayToolTip(c.count, c.english), c.tip);
    }
}
