#include "note_rules/menu_items.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct ItemRow {
    const char* name;
    const char* parent;
    const char* japanese;
    const char* english;
    char shortcut;
    int helpContext;
};

// Captions are those of a note in the edit state, unlocked and not topmost.
const ItemRow kExpected[] = {
    {"pumPostit_New", "", "新しいメモ", "New", '\0', 50},
    {"pumPostit_New_New", "pumPostit_New", "新しいメモ", "New", 'N', 50},
    {"pumPostit_New_Copy", "pumPostit_New", "コピーする", "Copy", '\0', 50},
    {"pumPostit_New_Log", "pumPostit_New", "履歴から...", "from Log...", '\0', 150},
    {"pumPostit_Edit", "", "貼る", "Stick", '\0', 60},
    {"pumPostit_Del", "", "はがす", "Delete", '\0', 70},
    {"pumPostit_Del_Del", "pumPostit_Del", "捨てる", "Delete", 'D', 70},
    {"pumPostit_Del_Log", "pumPostit_Del", "履歴を残す", "to Log", '\0', 70},
    {"pumPostit_Font", "", "フォント...", "Font...", 'F', 40},
    {"pumPostit_BColor", "", "メモの色...", "Color...", 'B', 40},
    {"pumPostit_Image", "", "イメージ", "Image", '\0', 80},
    {"pumPostit_Image_Just", "pumPostit_Image", "イメージサイズ...", "Image Size", '\0', 80},
    {"pumPostit_Image_Stretch", "pumPostit_Image", "メモサイズ...", "Memo Size", '\0', 80},
    {"pumPostit_Image_Del", "pumPostit_Image", "消す", "Clear", '\0', 80},
    {"pumPostit_Top", "", "前面に表示", "Bring To Top", '\0', 90},
    {"pumPostit_Lock", "", "ロック", "Lock", '\0', 100},
    {"pumPostit_Lock_Lock", "pumPostit_Lock", "ロックする", "Lock", 'L', 100},
    {"pumPostit_Lock_All", "pumPostit_Lock", "すべてロック", "All Lock", 'A', 100},
    {"pumPostit_Lock_Unlock", "pumPostit_Lock", "すべて解除", "All Unlock", 'U', 100},
    {"pumPostit_Break1", "", "-", "-", '\0', 10},
    {"pumPostit_Env", "", "環境設定...", "Configuration...", '\0', 40},
    {"pumPostit_Help", "", "ヘルプ...", "Help...", '\0', 10},
    {"pumPostit_Ver", "", "ﾊﾞｰｼﾞｮﾝ情報...", "Version...", '\0', 10},
    {"pumPostit_Break2", "", "-", "-", '\0', 10},
    {"pumPostit_Close", "", "終了", "Exit", 'E', 10},
};

TEST(NoteMenuItems, EveryItemInMenuOrder) {
    const auto items = NoteMenuItems();
    ASSERT_EQ(items.size(), std::size(kExpected));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& row = kExpected[i];
        const auto& item = items[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(item.name, row.name);
        EXPECT_EQ(item.parent, row.parent);
        EXPECT_EQ(MenuCaption(item, false, 0), row.japanese);
        EXPECT_EQ(MenuCaption(item, true, 0), row.english);
        EXPECT_EQ(item.shortcut, row.shortcut);
        EXPECT_EQ(item.helpContext, row.helpContext);
        EXPECT_EQ(item.separator, std::string(row.japanese) == "-");
    }
    EXPECT_EQ(kNoteMenuHelpContext, 20);
}

TEST(NoteMenuItems, OnlyTheThreeStateItemsChangeWithTheFlags) {
    const std::set<std::string> byState = {"pumPostit_Edit", "pumPostit_Top",
                                           "pumPostit_Lock_Lock"};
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

TEST(NoteMenuItems, EightShortcutItems) {
    std::vector<std::pair<std::string, char>> shortcuts;
    for (const auto& item : NoteMenuItems()) {
        if (item.shortcut != '\0') {
            shortcuts.emplace_back(item.name, item.shortcut);
        }
    }
    const std::vector<std::pair<std::string, char>> expected = {
        {"pumPostit_New_New", 'N'},     {"pumPostit_Del_Del", 'D'},   {"pumPostit_Font", 'F'},
        {"pumPostit_BColor", 'B'},      {"pumPostit_Lock_Lock", 'L'}, {"pumPostit_Lock_All", 'A'},
        {"pumPostit_Lock_Unlock", 'U'}, {"pumPostit_Close", 'E'},
    };
    EXPECT_EQ(shortcuts, expected);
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
