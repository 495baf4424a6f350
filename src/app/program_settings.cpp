#include "app/program_settings.h"

#include "core/program_paths.h"
#include "settings/settings_readers.h"

ProgramSettings::ProgramSettings(QObject* parent) : QObject(parent) {
    const IniFile& ini = File();
    options_ = BuildOptionFlags(ini);
    flags_ = BuildAppFlags(ini);
}

const IniFile& ProgramSettings::File() {
    // Read again only when the file changed on disk: a large settings file must not make every
    // save or command read it. A missing file is looked for each time.
    const std::string& path = ProgramSettingsFile();
    const std::optional<FileStamp> stamp = StampOf(path);
    if (!file_ || file_->Path() != path || stamp != stamp_ || !stamp) {
        file_ = IniFile::Load(path);
        stamp_ = stamp;
    }
    return *file_;
}

void ProgramSettings::Reload() {
    const IniFile& ini = File();
    SetWords(BuildOptionFlags(ini), BuildAppFlags(ini));
}

void ProgramSettings::SetWords(OptionFlags options, AppFlags flags) {
    options_ = options;
    flags_ = flags;
    emit changed();
}
