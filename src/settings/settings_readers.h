#pragma once

#include <string>
#include <string_view>

#include "settings/option_flags.h"
#include "settings/settings_values.h"

#include "settings/ini_file.h"

// The option words; 0x7503 and 0 with no settings file.
OptionFlags BuildOptionFlags(const IniFile& ini);
AppFlags BuildAppFlags(const IniFile& ini);

// Whether the version window shows at start-up.
bool SplashEnabled(const IniFile& ini);

// The appearance of a new note, for the new-note command and the history dialog.
NewNoteDefaults ReadNewNoteDefaults(const IniFile& ini);

// The data file: DataFile/Path, or the files base with ".dat" when it is missing or empty. A
// relative path is taken from the folder of the files base.
std::string DataFilePath(const IniFile& ini, std::string_view filesBase);
// Whether the exit save keeps the old data file: only the value 1 switches it on.
bool DataBackupSwitch(const IniFile& ini);

// The history file: LogFile/Path, or the files base with ".LOG" when it is missing or empty;
// relative from the folder of the files base.
std::string HistoryFilePath(const IniFile& ini, std::string_view filesBase);
// Whether keeping a note copies the history file first.
bool HistoryBackupSwitch(const IniFile& ini);

// What the settings dialog shows; an empty stored path is shown empty.
SettingsValues ReadSettingsValues(const IniFile& ini, std::string_view filesBase);
