/*
 * Turns a SettingsValues into ini keys and saves the file. The sections the writer owns are erased
 * first, then the rows of DialogSettings drive the writes, and a visitor picks the KeyWriter
 * method by the type of the member a row points to. One Status runs through all the writes, so the
 * loop needs no check of its own and Save is reached only while that status is still ok.
 */
#include "settings/settings_writer.h"

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <variant>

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

void WriteNewNoteLook(KeyWriter& w, const NewNoteDefaults& m) {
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
    // Without a picture the key is left out, not written with an empty value.
    if (!m.picturePath.empty()) {
        w.Text(keys::kMemoImagePath, m.picturePath);
    }
}

}  // namespace

Status WriteSettings(IniFile& ini, const SettingsValues& v) {
    // Erasing a section that is not there changes nothing, so a new file needs no exception.
    for (const std::string_view section : keys::kErasedByWriter) {
        ini.EraseSection(section);
    }
    KeyWriter w(ini);
    for (const SettingsRow& row : DialogSettings()) {
        // A row may name a bool member, and while that is true the row is skipped. The null test
        // has to come first, as a null member pointer must not be applied.
        if (row.writtenUnless != nullptr && v.*row.writtenUnless) {
            continue;
        }
        std::visit(
            [&](auto field) {
                const auto& value = v.*field;
                using Value = std::remove_cvref_t<decltype(value)>;
                // The type is matched exactly, because a bool would also convert to an integer and
                // could end up in the wrong branch.
                if constexpr (std::is_same_v<Value, bool>) {
                    w.Flag({row.section, row.name, row.byDefault != 0}, value);
                } else if constexpr (std::is_same_v<Value, std::int32_t>) {
                    w.Integer({row.section, row.name, row.byDefault}, value);
                } else if constexpr (std::is_same_v<Value, std::string>) {
                    w.Text({row.section, row.name}, value);
                } else {
                    WriteNewNoteLook(w, value);
                }
            },
            row.field);
    }
    // After a failed key the erased sections and the keys written so far are changes in ini alone,
    // as Save is not called.
    if (!w.status().ok()) {
        return w.status();
    }
    return ini.Save();
}
