#include "settings/settings_readers.h"

#include "core/program_paths.h"

#include <utility>

#include "core/file_names.h"
#include "settings/ini_file.h"
#include "settings/settings_keys.h"

namespace keys = settings_keys;

namespace {

struct FlagBit {
    const FlagKey& key;
    OptionFlags bit;
};

const FlagBit kOptionFlagBits[] = {
    {keys::kEnglish, ofEnglish},           {keys::kMoveLock, ofMoveLock},
    {keys::kResizeLock, ofResizeLock},     {keys::kEditLock, ofEditLock},
    {keys::kDeleteLock, ofDeleteLock},     {keys::kColorLock, ofColorLock},
    {keys::kFontLock, ofFontLock},         {keys::kImageLock, ofImageLock},
    {keys::kBringLock, ofBringLock},       {keys::kFrameColor, ofFrameColor},
    {keys::kDropTextFile, ofDropTextFile}, {keys::kDropImageFile, ofDropImageFile},
};

// A drag style of 1 to 3 in its field; any other value leaves the field empty.
OptionFlags DragStyleBits(std::int32_t style, int shift) {
    return style >= 1 && style <= 3 ? static_cast<OptionFlags>(style) << shift : 0;
}

// An empty path names no file, so it falls back to the default place rather than losing notes.
// A relative path is taken from the program's files folder: the folder the program was started
// in changes from run to run, and the notes would seem gone.
std::string PathOrDefault(const IniFile& ini, const TextKey& key, std::string_view filesBase,
                          std::string defaultPath) {
    std::string path = Read(ini, key, defaultPath);
    if (path.empty()) {
        return defaultPath;
    }
    return path.starts_with('/') ? path : ExtractFilePath(filesBase) + path;
}

}  // namespace

IniFile LoadProgramSettings() {
    return IniFile::Load(ProgramSettingsFile());
}

OptionFlags BuildOptionFlags(const IniFile& ini) {
    OptionFlags flags = 0;
    for (const FlagBit& entry : kOptionFlagBits) {
        if (Read(ini, entry.key)) {
            flags |= entry.bit;
        }
    }
    flags |= DragStyleBits(Read(ini, keys::kMove), 8);
    flags |= DragStyleBits(Read(ini, keys::kResize), 10);
    return flags;
}

AppFlags BuildAppFlags(const IniFile& ini) {
    return (Read(ini, keys::kAutoDisp) ? afAutoDisp : 0) |
           (Read(ini, keys::kShortCut) ? afShortCut : 0);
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
    v.dataDefault = Read(ini, keys::kDataDefault);
    v.dataPath = Read(ini, keys::kDataPath, ChangeFileExt(filesBase, keys::kDataExt));
    v.dataBackUp = Read(ini, keys::kDataBackUp);

    v.logDefault = Read(ini, keys::kLogDefault);
    v.logPath = Read(ini, keys::kLogPath, ChangeFileExt(filesBase, keys::kHistoryExt));
    v.logBackUp = Read(ini, keys::kLogBackUp);

    v.memoDefault = Read(ini, keys::kMemoDefault);
    v.memo = ReadNewNoteDefaults(ini);

    v.dropTextFile = Read(ini, keys::kDropTextFile);
    v.dropImageFile = Read(ini, keys::kDropImageFile);
    v.move = Read(ini, keys::kMove);
    v.resize = Read(ini, keys::kResize);
    v.frameColor = Read(ini, keys::kFrameColor);
    v.autoDisp = Read(ini, keys::kAutoDisp);
    v.splash = Read(ini, keys::kSplash);

    v.moveLock = Read(ini, keys::kMoveLock);
    v.resizeLock = Read(ini, keys::kResizeLock);
    v.editLock = Read(ini, keys::kEditLock);
    v.deleteLock = Read(ini, keys::kDeleteLock);
    v.fontLock = Read(ini, keys::kFontLock);
    v.colorLock = Read(ini, keys::kColorLockAsDialogReads);
    v.imageLock = Read(ini, keys::kImageLock);
    v.bringLock = Read(ini, keys::kBringLock);

    v.english = Read(ini, keys::kEnglish);
    v.shortCut = Read(ini, keys::kShortCut);
    return v;
}
