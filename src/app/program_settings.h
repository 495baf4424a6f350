#pragma once

#include <QObject>

#include <optional>
#include <string>

#include "core/file_access.h"
#include "settings/ini_file.h"
#include "settings/settings_source.h"

// The one owner of the settings file: reads it again whenever its stamp changed, keeps the option
// and application words, and announces new words with changed.
class ProgramSettings : public QObject, public SettingsSource {
    Q_OBJECT

  public:
    // Reads the file and builds the words.
    explicit ProgramSettings(QObject* parent = nullptr);

    const IniFile& File() override;
    OptionFlags Options() const override { return options_; }
    AppFlags Flags() const override { return flags_; }
    void Reload() override;

    // Words as a settings command would leave them, without a file; for tests.
    void SetWords(OptionFlags options, AppFlags flags);

  signals:
    void changed();

  private:
    std::optional<IniFile> file_;
    std::optional<FileStamp> stamp_;
    OptionFlags options_ = 0;
    AppFlags flags_ = 0;
};
