#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// What the settings dialog makes of the user's choices before they are stored.

// The file a browse dialog's answer names, given the extension the dialog asks for (".DAT"):
// a name whose extension already matches ignoring case keeps its own spelling, so the program
// never moves to a different file than the one chosen; any other extension is replaced.
std::string BrowsedFilePath(std::string_view chosen, std::string_view ext);

// The same for the data or history file, which may be new: a name without extension takes the
// dialog's default one (".dat"). When no file of the resulting name exists but one whose name
// differs only in the case of its extension does, that file is the one chosen.
std::string BrowsedDataFilePath(std::string_view chosen, std::string_view ext,
                                std::string_view defaultExt,
                                const std::function<bool(const std::string&)>& exists);

// OK wrote the settings file but could not make or remove the login start entry.
std::string SettingsSavedLoginNotChangedMessage(std::string_view settingsPath, bool wanted,
                                                std::string_view reason);

// The stored drag style of three exclusive buttons: 1 Fill, else 2 Frame, else 3 (also when
// none is selected).
std::int32_t DragStyleChoice(bool fillSelected, bool frameSelected);

// Help context of the dialog's pages, from 0: 110, 120, 130, 140.
int SettingsPageHelpContext(int page);
