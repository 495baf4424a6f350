#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "core/result.h"
#include "settings/option_flags.h"
#include "settings/settings_values.h"

class IniFile;

// Every key of the settings file with the default its readers use when it is missing. Where
// readers ask under another spelling or with another default, each has its own entry.

struct FlagKey {
    std::string_view section;
    std::string_view name;
    bool byDefault;
};

struct IntegerKey {
    std::string_view section;
    std::string_view name;
    std::int32_t byDefault;
};

// Text defaults that are not paths are given here; path defaults come from the files base.
struct TextKey {
    std::string_view section;
    std::string_view name;
    std::string_view byDefault = {};
};

namespace settings_keys {

inline constexpr std::string_view kDataFile = "DataFile";
inline constexpr std::string_view kLogFile = "LogFile";
inline constexpr std::string_view kNewMemo = "NewMemo";
inline constexpr std::string_view kStyle = "Style";
inline constexpr std::string_view kLock = "Lock";
inline constexpr std::string_view kMenu = "Menu";

// Sections the writer removes before it writes; the last three are read by nobody.
inline constexpr std::array<std::string_view, 9> kErasedByWriter = {
    kDataFile, kLogFile, "Memo", "Font", "Image", kStyle, kMenu, kLock, kNewMemo};

// Extensions of the program files, changed on the files base.
inline constexpr std::string_view kDataExt = ".dat";
inline constexpr std::string_view kHistoryExt = ".LOG";

// Keys that readers other than the dialog's ask for by name. Every key the dialog shows is a
// row of DialogSettings() below, which names these where they are shared.

// [DataFile]. Default is read only by the dialog; the data file load and save use Path whenever
// it is there.
inline constexpr FlagKey kDataDefault{kDataFile, "Default", true};
inline constexpr TextKey kDataPath{kDataFile, "Path"};
// The data file load and save ask for the backup switch under these names, as an integer.
inline constexpr IntegerKey kDataBackupSwitch{"DataFIle", "Backup", 0};

// [LogFile]
inline constexpr FlagKey kLogDefault{kLogFile, "Default", true};
inline constexpr TextKey kLogPath{kLogFile, "Path"};
inline constexpr FlagKey kLogBackUp{kLogFile, "BackUp", false};

// [NewMemo]. Default is read only by the dialog; the other readers always read the keys below.
inline constexpr FlagKey kMemoDefault{kNewMemo, "Default", true};
inline constexpr IntegerKey kMemoWidth{kNewMemo, "Width", 200};
inline constexpr IntegerKey kMemoHeight{kNewMemo, "Height", 80};
inline constexpr IntegerKey kMemoColor{kNewMemo, "Color", 8454143};
inline constexpr TextKey kMemoFontName{kNewMemo, "FontName", "System"};
inline constexpr IntegerKey kMemoFontSize{kNewMemo, "FontSize", 10};
inline constexpr IntegerKey kMemoFontColor{kNewMemo, "FontColor", 0};
// Written as the integers 1 and 0, read as flags.
inline constexpr FlagKey kMemoFontBold{kNewMemo, "FontBold", false};
inline constexpr FlagKey kMemoFontItalic{kNewMemo, "FontItalic", false};
inline constexpr FlagKey kMemoFontUnderline{kNewMemo, "FontUnderline", false};
inline constexpr FlagKey kMemoFontStrikeout{kNewMemo, "FontStrikeout", false};
inline constexpr TextKey kMemoImagePath{kNewMemo, "ImagePath"};

// [Style]
inline constexpr FlagKey kSplash{kStyle, "Splash", true};
// 1 msFill, 2 msFrame, 3 msBoss; another value selects no style.
inline constexpr IntegerKey kMove{kStyle, "Move", 1};
inline constexpr IntegerKey kResize{kStyle, "Resize", 1};

}  // namespace settings_keys

// Where a row's value lives in the dialog's values: a switch, a number, a path (its default the
// files base with the row's extension) or the whole look of a new note (the [NewMemo] keys above).
using SettingsField =
    std::variant<bool SettingsValues::*, std::int32_t SettingsValues::*,
                 std::string SettingsValues::*, NewNoteDefaults SettingsValues::*>;

// One key of the settings dialog: section, name and default, the field of SettingsValues that
// holds it, the dialog's check box that shows a switch, and the bits a switch sets in the option
// words. The writer writes the rows in this order, leaving out a row whose writtenUnless field is
// true; the readers fill every field from its row. A new switch is one row and its check box.
struct SettingsRow {
    std::string_view section;
    std::string_view name;
    SettingsField field;
    std::int32_t byDefault = 0;     // a switch's (0 or 1) or a number's value when missing
    std::string_view control = {};  // the check box of a switch; empty for other controls
    OptionFlags optionBit = 0;      // set in the option word while the switch is on
    AppFlags appBit = 0;            // set in the application word while the switch is on
    bool SettingsValues::*writtenUnless = nullptr;
    std::string_view defaultExtension = {};  // a path's default: the files base with it

    constexpr SettingsRow(FlagKey key, bool SettingsValues::*switchField,
                          std::string_view checkBox = {}, OptionFlags option = 0, AppFlags app = 0)
        : section(key.section),
          name(key.name),
          field(switchField),
          byDefault(key.byDefault ? 1 : 0),
          control(checkBox),
          optionBit(option),
          appBit(app) {}
    constexpr SettingsRow(IntegerKey key, std::int32_t SettingsValues::*numberField)
        : section(key.section), name(key.name), field(numberField), byDefault(key.byDefault) {}
    constexpr SettingsRow(TextKey key, std::string SettingsValues::*pathField,
                          std::string_view extension, bool SettingsValues::*unless)
        : section(key.section),
          name(key.name),
          field(pathField),
          writtenUnless(unless),
          defaultExtension(extension) {}
    constexpr SettingsRow(std::string_view lookSection, NewNoteDefaults SettingsValues::*lookField,
                          bool SettingsValues::*unless)
        : section(lookSection), field(lookField), writtenUnless(unless) {}
};

// Every key the dialog shows, in the order the writer writes them.
std::span<const SettingsRow> DialogSettings();

// Reading and writing a key of the table with its own names and default.
bool Read(const IniFile& ini, const FlagKey& key);
std::int32_t Read(const IniFile& ini, const IntegerKey& key);
std::string Read(const IniFile& ini, const TextKey& key);
std::string Read(const IniFile& ini, const TextKey& key, std::string_view byDefault);

Status Write(IniFile& ini, const FlagKey& key, bool value);
Status Write(IniFile& ini, const IntegerKey& key, std::int32_t value);
Status Write(IniFile& ini, const TextKey& key, std::string_view value);
