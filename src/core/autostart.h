#pragma once

#include <string>
#include <string_view>

#include "core/result.h"

// Starting at login through the desktop's autostart folder: the entry's existence is the
// setting, so it is never kept anywhere else.

// $XDG_CONFIG_HOME/autostart/petariko.desktop, or ~/.config/autostart/petariko.desktop when
// XDG_CONFIG_HOME is unset or not absolute.
std::string AutostartEntryPath(std::string_view xdgConfigHome, std::string_view home);

// The entry that starts this executable, its path quoted as desktop entries want it; the
// desktop skips it (TryExec) once that executable is gone.
std::string AutostartEntryText(std::string_view executablePath);

bool AutostartEntryExists(const std::string& entryPath);
// Writes the entry (making the autostart folder when missing) or removes it; removing a missing
// entry is no failure. Errors name the file and the reason.
Status WriteAutostartEntry(const std::string& entryPath, std::string_view executablePath);
Status RemoveAutostartEntry(const std::string& entryPath);
