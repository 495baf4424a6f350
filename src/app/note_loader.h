#pragma once

#include <string>

#include "core/geometry.h"
#include "settings/option_flags.h"

class IniFile;
class SettingsSource;
class NoteSaver;
class NoteVersions;
class OutsideChanges;
class Reporter;

// The start-up load: makes the notes from the data file, each shown before the next is made,
// or one new note when there is no data file or it yields no note. What goes wrong is told by a
// box, the load being what the user started.
class NoteLoader {
  public:
    NoteLoader(OutsideChanges& outside, NoteSaver& saver, NoteVersions& versions,
               Reporter& reporter)
        : outside_(outside), saver_(saver), versions_(versions), reporter_(reporter) {}

    // False when the data file must not be touched in this run (it exists but cannot be read,
    // a damaged one could not be kept aside, or an exit came during the load).
    bool Load(SettingsSource& settings, Point firstNote);

  private:
    bool KeepDamagedFileAside(const std::string& path, const std::string& conversionError);
    void MakeFirstNote(SettingsSource& settings, Point at);

    OutsideChanges& outside_;
    NoteSaver& saver_;
    NoteVersions& versions_;
    Reporter& reporter_;
};
