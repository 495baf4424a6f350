#pragma once

#include <span>
#include <string>
#include <string_view>

// What the tray icon's menu offers.
enum class TrayCommand { NewNote, RaiseAll, NoteList, Settings, Help, Version, Exit };

struct TrayMenuItem {
    TrayCommand command;
    std::string_view name;  // the action's object name
    std::string_view japanese;
    std::string_view english;
    bool separatorBefore = false;
};

// The items in menu order.
std::span<const TrayMenuItem> TrayMenuItems();

std::string_view TrayCaption(const TrayMenuItem& item, bool english);

// The icon's tooltip: the program's name and how many notes are on the desktop.
std::string TrayToolTip(int noteCount, bool english);
