#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/result.h"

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

// [DataFile]. Default is read only by the dialog; the data file load and save use Path whenever
// it is there.
inline constexpr FlagKey kDataDefault{kDataFile, "Default", true};
inline constexpr TextKey kDataPath{kDataFile, "Path"};
inline constexpr FlagKey kDataBackUp{kDataFile, "BackUp", false};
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
inline constexpr FlagKey kFrameColor{kStyle, "FrameColor", true};
inline constexpr FlagKey kDropTextFile{kStyle, "DropTextFile", true};
inline constexpr FlagKey kDropImageFile{kStyle, "DropImageFile", true};
// 1 msFill, 2 msFrame, 3 msBoss; another value selects no style.
inline constexpr IntegerKey kMove{kStyle, "Move", 1};
inline constexpr IntegerKey kResize{kStyle, "Resize", 1};
inline constexpr FlagKey kAutoDisp{kStyle, "AutoDisp", false};

// [Lock]: which commands a locked note bars.
inline constexpr FlagKey kMoveLock{kLock, "MoveLock", true};
inline constexpr FlagKey kResizeLock{kLock, "ResizeLock", true};
inline constexpr FlagKey kEditLock{kLock, "EditLock", false};
inline constexpr FlagKey kDeleteLock{kLock, "DeleteLock", false};
inline constexpr FlagKey kColorLock{kLock, "ColorLock", false};
// The dialog reads the colour lock under this spelling and writes kColorLock.
inline constexpr FlagKey kColorLockAsDialogReads{kLock, "Colorlock", false};
inline constexpr FlagKey kFontLock{kLock, "FontLock", false};
inline constexpr FlagKey kImageLock{kLock, "ImageLock", false};
inline constexpr FlagKey kBringLock{kLock, "BringLock", false};

// [Menu]
inline constexpr FlagKey kEnglish{kMenu, "English", false};
inline constexpr FlagKey kShortCut{kMenu, "ShortCut", false};

}  // namespace settings_keys

// Reading and writing a key of the table with its own names and default.
bool Read(const IniFile& ini, const FlagKey& key);
std::int32_t Read(const IniFile& ini, const IntegerKey& key);
std::string Read(const IniFile& ini, const TextKey& key);
std::string Read(const IniFile& ini, const TextKey& key, std::string_view byDefault);

Status Write(IniFile& ini, const FlagKey& key, bool value);
Status Write(IniFile& ini, const IntegerKey& key, std::int32_t value);
Status Write(IniFile& ini, const TextKey& key, std::string_view value);
