#pragma once

#include "core/result.h"

class IniFile;
struct SettingsValues;

// Rewrites every section the dialog owns from its values and saves the file. Other sections
// stay; nothing reaches the disk unless all of it does.
Status WriteSettings(IniFile& ini, const SettingsValues& values);
