/*
 * Turns the settings document into what the rest of the program works with: the two option words,
 * file paths, the look of a new note and the values of the settings dialog. The option words and
 * the dialog values come from walking the DialogSettings() table, so a new switch needs no code
 * here. The drag styles, paths and note look are read through keys of their own. Nothing is cached
 * or written, so a result is as fresh as the IniFile passed in.
 */
#include "settings/settings_readers.h"

#include <type_traits>
#include <utility>
#include <variant>

#include "core/file_names.h"
#include "settings/ini_file.h"
#include "settings/settings_keys.h"

namespace keys = settings_keys;

namespace {

bool SwitchOn(const IniFile& ini, const SettingsRow& row) {
    return ini.ReadBool(row.section, row.name, row.byDefault != 0);
}

// A drag style of 1 to 3 in its field; any other value leaves the field empty.
OptionFlags DragStyleBits(std::int32_t style, int shift) {
    // Style 3 shifted by 8 gives 0x0300, just filling ofMoveMask; a 4 would give 0x0400 and spill
    // into ofResizeMask, so the range is checked before the shift.
    return style >= 1 && style <= 3 ? static_cast<OptionFlags>(style) << shift : 0;
}

// An empty path names no file, so it falls back to the default place rather than losing notes.
// A relative path is taken from the program's files folder: the folder the program was started
// in changes from run to run, and the notes would seem gone.
std::string PathOrDefault(const IniFile& ini, const TextKey& key, std::string_view filesBase,
                          std::string defaultPath) {
    // A missing key comes back as defaultPath and goes through the same test for "/" as a stored
    // path, so filesBase has to be absolute for the default to pass unchanged.
    std::string path = Read(ini, key, defaultPath);
    if (path.empty()) {
        return defaultPath;
    }
    // With the base "/home/u/app", a stored "notes/a.dat" becomes "/home/u/notes/a.dat".
    return path.starts_with('/') ? path : ExtractFilePath(filesBase) + path;
}

}  // namespace

OptionFlags BuildOptionFlags(const IniFile& ini) {
    OptionFlags flags = 0;
    for (const SettingsRow& row : DialogSettings()) {
        // The bit is tested first because the table also holds numbers, paths and the note look,
        // which must not be read as switches.
        if (row.optionBit != 0 && SwitchOn(ini, row)) {
            flags |= row.optionBit;
        }
    }
    // The styles are numbers, not switches, so they are added apart from the loop. With no file
    // both are 1 and give 0x0100 and 0x0400; the switches supply the remaining 0x7003 of 0x7503.
    flags |= DragStyleBits(Read(ini, keys::kMove), 8);
    flags |= DragStyleBits(Read(ini, keys::kResize), 10);
    return flags;
}

AppFlags BuildAppFlags(const IniFile& ini) {
    AppFlags flags = 0;
    for (const SettingsRow& row : DialogSettings()) {
        if (row.appBit != 0 && SwitchOn(ini, row)) {
            flags |= row.appBit;
        }
    }
    return flags;
}

bool SplashEnabled(const IniFile& ini) {
    return Read(ini, keys::kSplash);
}

NewNoteDefaults ReadNewNoteDefaults(const IniFile& ini) {
    NewNoteDefaults d;
    d.width = Read(ini, keys::kMemoWidth);
    d.height = Read(ini, keys::kMemoHeight);
    d.color = static_cast<ColorValue>(Read(ini, keys::kMemoColor));
    d.font.name = Read(ini, keys::kMemoFontName);
    d.font.size = Read(ini, keys::kMemoFontSize);
    d.font.color = static_cast<ColorValue>(Read(ini, keys::kMemoFontColor));
    d.font.style.bold = Read(ini, keys::kMemoFontBold);
    d.font.style.italic = Read(ini, keys::kMemoFontItalic);
    d.font.style.underline = Read(ini, keys::kMemoFontUnderline);
    d.font.style.strikeOut = Read(ini, keys::kMemoFontStrikeout);
    d.picturePath = Read(ini, keys::kMemoImagePath);
    return d;
}

std::string DataFilePath(const IniFile& ini, std::string_view filesBase) {
    return PathOrDefault(ini, keys::kDataPath, filesBase, ChangeFileExt(filesBase, keys::kDataExt));
}

bool DataBackupSwitch(const IniFile& ini) {
    // A stored 2 leaves this off, whereas HistoryBackupSwitch takes any integer but zero as on.
    return Read(ini, keys::kDataBackupSwitch) == 1;
}

std::string HistoryFilePath(const IniFile& ini, std::string_view filesBase) {
    return PathOrDefault(ini, keys::kLogPath, filesBase,
                         ChangeFileExt(filesBase, keys::kHistoryExt));
}

bool HistoryBackupSwitch(const IniFile& ini) {
    return Read(ini, keys::kLogBackUp);
}

SettingsValues ReadSettingsValues(const IniFile& ini, std::string_view filesBase) {
    SettingsValues v;
    for (const SettingsRow& row : DialogSettings()) {
        std::visit(
            [&](auto field) {
                using Field = decltype(v.*field);
                // decltype of v.*field is a reference, since v is an lvalue, so the types compared
                // need their "&"; without it no branch would match.
                if constexpr (std::is_same_v<Field, bool&>) {
                    v.*field = SwitchOn(ini, row);
                } else if constexpr (std::is_same_v<Field, std::int32_t&>) {
                    v.*field = ini.ReadInteger(row.section, row.name, row.byDefault);
                } else if constexpr (std::is_same_v<Field, std::string&>) {
                    // Read without PathOrDefault, so the dialog shows a relative or empty path as
                    // it is stored.
                    v.*field = ini.ReadString(row.section, row.name,
                                              ChangeFileExt(filesBase, row.defaultExtension));
                } else {
                    // The look's row has no key name: this one row stands for all the keys
                    // ReadNewNoteDefaults reads.
                    v.*field = ReadNewNoteDefaults(ini);
                }
            },
            row.field);
    }
    return v;
}
