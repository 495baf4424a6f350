#pragma once

#include "settings/ini_file.h"
#include "settings/option_flags.h"

// The program's settings as notes and dialogs take them from whoever made them; only the program
// itself reads the settings file.
class SettingsSource {
  public:
    // The settings file as it is on disk now.
    virtual const IniFile& File() = 0;
    // The option and application words, as the start or the last settings command built them:
    // a hand edit of the file takes effect at the next settings command.
    virtual OptionFlags Options() const = 0;
    virtual AppFlags Flags() const = 0;
    // After the settings dialog, OK or Cancel: builds the words from the file and tells everyone
    // who follows them.
    virtual void Reload() = 0;

  protected:
    ~SettingsSource() = default;
};
