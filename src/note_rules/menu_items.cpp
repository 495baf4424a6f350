/*
 * Holds the note's popup menu as one constant table and answers questions about it: which item has
 * a name, which caption it shows for a language and a note's flags, and whether deleting is open.
 * Lookups go by name through FindNoteMenuItem, and the caption overload taking a name passes the
 * row found to the one taking an item. Nothing here changes state, so results depend on the
 * arguments alone.
 */
#include "note_rules/menu_items.h"

#include <algorithm>

namespace {

// The second string names the parent item and is empty at the top level; each parent stands before
// its children. A row with a state flag ends with a second caption pair, shown while that flag is
// set: pumPostit_Edit reads "Stick" on a note without nfStuck and "Edit" on one with it.
constexpr NoteMenuItem kItems[] = {
    {"pumPostit_New", "", "新しいメモ", "New", '\0', 50},
    {"pumPostit_New_New", "pumPostit_New", "新しいメモ", "New", 'N', 50},
    {"pumPostit_New_Copy", "pumPostit_New", "コピーする", "Copy", '\0', 50},
    {"pumPostit_New_Log", "pumPostit_New", "履歴から...", "from Log...", '\0', 150},
    {"pumPostit_Edit", "", "貼る", "Stick", '\0', 60, false, nfStuck, "編集する", "Edit"},
    {"pumPostit_Del", "", "はがす", "Delete", '\0', 70},
    {"pumPostit_Del_Del", "pumPostit_Del", "捨てる", "Delete", 'D', 70},
    {"pumPostit_Del_Log", "pumPostit_Del", "履歴を残す", "to Log", '\0', 70},
    {"pumPostit_Font", "", "フォント...", "Font...", 'F', 40},
    {"pumPostit_BColor", "", "メモの色...", "Color...", 'B', 40},
    {"pumPostit_Image", "", "イメージ", "Image", '\0', 80},
    {"pumPostit_Image_Just", "pumPostit_Image", "イメージサイズ...", "Image Size", '\0', 80},
    {"pumPostit_Image_Stretch", "pumPostit_Image", "メモサイズ...", "Memo Size", '\0', 80},
    {"pumPostit_Image_Del", "pumPostit_Image", "消す", "Clear", '\0', 80},
    {"pumPostit_Top", "", "前面に表示", "Bring To Top", '\0', 90, false, nfOnTop, "普通に表示",
     "Normal"},
    {"pumPostit_Lock", "", "ロック", "Lock", '\0', 100},
    {"pumPostit_Lock_Lock", "pumPostit_Lock", "ロックする", "Lock", 'L', 100, false, nfLocked,
     "解除する", "Unlock"},
    {"pumPostit_Lock_All", "pumPostit_Lock", "すべてロック", "All Lock", 'A', 100},
    {"pumPostit_Lock_Unlock", "pumPostit_Lock", "すべて解除", "All Unlock", 'U', 100},
    {"pumPostit_List", "", "メモの一覧...", "Note List...", 'I', 160},
    {"pumPostit_Break1", "", "-", "-", '\0', 10, true},
    {"pumPostit_Env", "", "環境設定...", "Configuration...", '\0', 40},
    {"pumPostit_Help", "", "ヘルプ...", "Help...", '\0', 10},
    {"pumPostit_Ver", "", "ﾊﾞｰｼﾞｮﾝ情報...", "Version...", '\0', 10},
    {"pumPostit_Break2", "", "-", "-", '\0', 10, true},
    {"pumPostit_Close", "", "終了", "Exit", 'E', 10},
};

}  // namespace

std::span<const NoteMenuItem> NoteMenuItems() {
    return kItems;
}

// Gives a pointer into the static table, valid for the whole run, or null for an unknown name.
const NoteMenuItem* FindNoteMenuItem(std::string_view name) {
    const auto it = std::ranges::find(kItems, name, &NoteMenuItem::name);
    return it == std::end(kItems) ? nullptr : &*it;
}

std::string_view MenuCaption(const NoteMenuItem& item, bool english, NoteFlags flags) {
    // Rows without a state flag hold 0 there and keep their first pair whatever the note's flags.
    if (item.stateFlag != 0 && (flags & item.stateFlag) != 0) {
        return english ? item.englishWhenSet : item.japaneseWhenSet;
    }
    return english ? item.english : item.japanese;
}

// An unknown name gives an empty caption.
std::string_view MenuCaption(std::string_view name, bool english, NoteFlags flags) {
    const NoteMenuItem* item = FindNoteMenuItem(name);
    return item ? MenuCaption(*item, english, flags) : std::string_view{};
}

// The lock bars deleting only together with ofDeleteLock, and the last note stays in either case:
// an unlocked note with noteCount 1 gives false.
bool PopupDelEnabled(NoteFlags flags, OptionFlags options, int noteCount) {
    const bool deleteLocked = (flags & nfLocked) != 0 && (options & ofDeleteLock) != 0;
    return !deleteLocked && noteCount > 1;
}
