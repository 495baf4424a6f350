/*
 * Supplies the tray menu and tooltip from a constant table and the note count, with the language
 * chosen anew on each call.
 */
#include "note_rules/tray_menu.h"

#include "core/captions.h"

namespace {

// Static storage keeps the span from TrayMenuItems valid for the whole run. The trailing true sets
// separatorBefore.
constexpr TrayMenuItem kItems[] = {
    {TrayCommand::NewNote, "trayNew", "新しいメモ", "New"},
    {TrayCommand::RaiseAll, "trayRaiseAll", "すべてのメモを前面に", "Bring All Notes To Front"},
    {TrayCommand::NoteList, "trayNoteList", "メモの一覧...", "Note List..."},
    {TrayCommand::Settings, "trayEnv", "環境設定...", "Configuration...", true},
    {TrayCommand::Help, "trayHelp", "ヘルプ...", "Help..."},
    {TrayCommand::Version, "trayVer", "バージョン情報...", "Version..."},
    {TrayCommand::Exit, "trayClose", "終了", "Exit", true},
};

}  // namespace

std::span<const TrayMenuItem> TrayMenuItems() {
    return kItems;
}

std::string_view TrayCaption(const TrayMenuItem& item, bool english) {
    return english ? item.english : item.japanese;
}

std::string TrayToolTip(int noteCount, bool english) {
    // A negative count shows as 0. In English, 1 gives "(1 note)" while 0 gives "(0 notes)".
    const std::string count = std::to_string(noteCount < 0 ? 0 : noteCount);
    std::string tip = captions::kApplication;
    if (english) {
        return tip + " (" + count + (noteCount == 1 ? " note)" : " notes)");
    }
    return tip + " (メモ " + count + " 枚)";
}
