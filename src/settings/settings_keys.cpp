/*
 * Ties the key entries to IniFile and holds the table that drives the settings dialog. The Read
 * and Write overloads take section, name and default from the entry, so callers cannot mix up
 * spellings or defaults. The table pairs each dialog key with its field in SettingsValues and, for
 * switches, with a check box and option bits. Code that walks it through DialogSettings treats all
 * rows alike, and their order is the order in the file.
 */
#include "settings/settings_keys.h"

#include "settings/ini_file.h"

namespace keys = settings_keys;

bool Read(const IniFile& ini, const FlagKey& key) {
    return ini.ReadBool(key.section, key.name, key.byDefault);
}

std::int32_t Read(const IniFile& ini, const IntegerKey& key) {
    return ini.ReadInteger(key.section, key.name, key.byDefault);
}

// The default stands in only for a missing key; one that is present but empty gives "".
std::string Read(const IniFile& ini, const TextKey& key) {
    return ini.ReadString(key.section, key.name, key.byDefault);
}

// The entry's own default is not used here. Path keys need this form, since their default depends
// on the files base and is known only at run time.
std::string Read(const IniFile& ini, const TextKey& key, std::string_view byDefault) {
    return ini.ReadString(key.section, key.name, byDefault);
}

// The Write overloads change the document in memory only; IniFile::Save must follow. The Status
// reports a refused name or value, in which case nothing was changed.
Status Write(IniFile& ini, const FlagKey& key, bool value) {
    return ini.WriteBool(key.section, key.name, value);
}

Status Write(IniFile& ini, const IntegerKey& key, std::int32_t value) {
    return ini.WriteInteger(key.section, key.name, value);
}

Status Write(IniFile& ini, const TextKey& key, std::string_view value) {
    return ini.WriteString(key.section, key.name, value);
}

namespace {

using keys::kLock;
using keys::kMenu;
using keys::kStyle;
using V = SettingsValues;

// The dialog's keys in file order. A switch row: {section, name, default}, its field, its check
// box, and the option or application bit it sets.
const SettingsRow kDialogSettings[] = {
    {keys::kDataDefault, &V::dataDefault},
    {keys::kDataPath, &V::dataPath, keys::kDataExt, &V::dataDefault},
    {{keys::kDataFile, "BackUp", false}, &V::dataBackUp, "cbxEnv_DatBackUp"},

    {keys::kLogDefault, &V::logDefault},
    {keys::kLogPath, &V::logPath, keys::kHistoryExt, &V::logDefault},
    {keys::kLogBackUp, &V::logBackUp, "cbxEnv_LogBackUp"},

    {keys::kMemoDefault, &V::memoDefault},
    {keys::kNewMemo, &V::memo, &V::memoDefault},

    {{kStyle, "DropTextFile", true}, &V::dropTextFile, "cbxEnv_StyleDropText", ofDropTextFile},
    {{kStyle, "DropImageFile", true}, &V::dropImageFile, "cbxEnv_StyleDropImage", ofDropImageFile},
    {keys::kMove, &V::move},
    {keys::kResize, &V::resize},
    {{kStyle, "FrameColor", true}, &V::frameColor, "cbxEnv_StyleColor", ofFrameColor},
    {{kStyle, "AutoDisp", false}, &V::autoDisp, "cbxEnv_AutoDisp", 0, afAutoDisp},
    {keys::kSplash, &V::splash, "cbxEnv_Set_Splash"},
    {{kStyle, "TrayIcon", true}, &V::trayIcon, "cbxEnv_TrayIcon", 0, afTrayIcon},
    {{kStyle, "AllWorkspaces", false},
     &V::allWorkspaces,
     "cbxEnv_AllWorkspaces",
     0,
     afAllWorkspaces},

    {{kLock, "MoveLock", true}, &V::moveLock, "cbxEnv_LockDrag", ofMoveLock},
    {{kLock, "ResizeLock", true}, &V::resizeLock, "cbxEnv_LockResize", ofResizeLock},
    {{kLock, "EditLock", false}, &V::editLock, "cbxEnv_LockEdit", ofEditLock},
    {{kLock, "DeleteLock", false}, &V::deleteLock, "cbxEnv_LockDelete", ofDeleteLock},
    {{kLock, "FontLock", false}, &V::fontLock, "cbxEnv_LockFont", ofFontLock},
    {{kLock, "ColorLock", false}, &V::colorLock, "cbxEnv_LockColor", ofColorLock},
    {{kLock, "ImageLock", false}, &V::imageLock, "cbxEnv_LockImage", ofImageLock},
    {{kLock, "BringLock", false}, &V::bringLock, "cbxEnv_LockBring", ofBringLock},

    {{kMenu, "English", false}, &V::english, "cbxEnv_JtoE", ofEnglish},
    {{kMenu, "ShortCut", false}, &V::shortCut, "cbxEnv_ShortCut", 0, afShortCut},
};

}  // namespace

// The span points at a static array, so it may be kept without copying the rows.
std::span<const SettingsRow> DialogSettings() {
    return kDialogSettings;
}
