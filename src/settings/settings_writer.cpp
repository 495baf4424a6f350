#include "settings/settings_writer.h"

#include <cstdint>
#include <string_view>

#include "settings/ini_file.h"
#include "settings/settings_keys.h"
#include "settings/settings_values.h"

namespace keys = settings_keys;

namespace {

// Writes keys in order until one fails; the rest are not written.
class KeyWriter {
  public:
    explicit KeyWriter(IniFile& ini) : ini_(ini) {}

    void Flag(const FlagKey& key, bool value) {
        if (status_.ok()) {
            status_ = Write(ini_, key, value);
        }
    }
    void Integer(const IntegerKey& key, std::int64_t value) {
        if (status_.ok()) {
            // Colours travel as their 32-bit pattern, as ReadInteger gives them back.
            status_ = Write(ini_, key, static_cast<std::int32_t>(value));
        }
    }
    void Text(const TextKey& key, std::string_view value) {
        if (status_.ok()) {
            status_ = Write(ini_, key, value);
        }
    }
    const Status& status() const { return status_; }

  private:
    IniFile& ini_;
    Status status_;
};

}  // namespace

Status WriteSettings(IniFile& ini, const SettingsValues& v) {
    // Erasing a section that is not there changes nothing, so a new file needs no exception.
    for (const std::string_view section : keys::kErasedByWriter) {
        ini.EraseSection(section);
    }
    KeyWriter w(ini);

    w.Flag(keys::kDataDefault, v.dataDefault);
    if (!v.dataDefault) {
        w.Text(keys::kDataPath, v.dataPath);
    }
    w.Flag(keys::kDataBackUp, v.dataBackUp);

    w.Flag(keys::kLogDefault, v.logDefault);
    if (!v.logDefault) {
        w.Text(keys::kLogPath, v.logPath);
    }
    w.Flag(keys::kLogBackUp, v.logBackUp);

    w.Flag(keys::kMemoDefault, v.memoDefault);
    if (!v.memoDefault) {
        const NewNoteDefaults& m = v.memo;
        w.Integer(keys::kMemoWidth, m.width);
        w.Integer(keys::kMemoHeight, m.height);
        w.Integer(keys::kMemoColor, m.color);
        w.Text(keys::kMemoFontName, m.font.name);
        w.Integer(keys::kMemoFontSize, m.font.size);
        w.Integer(keys::kMemoFontColor, m.font.color);
        w.Flag(keys::kMemoFontBold, m.font.style.bold);
        w.Flag(keys::kMemoFontItalic, m.font.style.italic);
        w.Flag(keys::kMemoFontUnderline, m.font.style.underline);
        w.Flag(keys::kMemoFontStrikeout, m.font.style.strikeOut);
        if (!m.picturePath.empty()) {
            w.Text(keys::kMemoImagePath, m.picturePath);
        }
    }

    w.Flag(keys::kDropTextFile, v.dropTextFile);
    w.Flag(keys::kDropImageFile, v.dropImageFile);
    w.Integer(keys::kMove, v.move);
    w.Integer(keys::kResize, v.resize);
    w.Flag(keys::kFrameColor, v.frameColor);
    w.Flag(keys::kAutoDisp, v.autoDisp);
    w.Flag(keys::kSplash, v.splash);

    w.Flag(keys::kMoveLock, v.moveLock);
    w.Flag(keys::kResizeLock, v.resizeLock);
    w.Flag(keys::kEditLock, v.editLock);
    w.Flag(keys::kDeleteLock, v.deleteLock);
    w.Flag(keys::kFontLock, v.fontLock);
    w.Flag(keys::kColorLock, v.colorLock);
    w.Flag(keys::kImageLock, v.imageLock);
    w.Flag(keys::kBringLock, v.bringLock);

    w.Flag(keys::kEnglish, v.english);
    w.Flag(keys::kShortCut, v.shortCut);

    if (!w.status().ok()) {
        return w.status();
    }
    return ini.Save();
}
