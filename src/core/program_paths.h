#pragma once

#include <string>

// The path all program files are named from (the executable's, or its twin in the user's data
// folder); set once by the program entry, and by tests to a temporary folder. Setting it puts
// the settings file beside the other files.
void SetProgramFilesBase(std::string base);
const std::string& ProgramFilesBase();

// The settings file, beside the other files unless set apart afterwards.
void SetProgramSettingsFile(std::string path);
const std::string& ProgramSettingsFile();

// The real path of the running executable, which an autostart entry starts; set by the program
// entry, and by tests.
void SetProgramExecutable(std::string path);
const std::string& ProgramExecutable();

// What moving the settings file from where an older version kept it gave.
struct SettingsMove {
    enum class Kind {
        kNothing,   // nothing there to move
        kMoved,     // moved; message tells from where to where
        kBothKept,  // both exist: the new one is used, the old one left alone; message says so
        kFailed,    // the old one stays and is used for this run; message tells why
    };
    Kind kind = Kind::kNothing;
    std::string message;
};

// Moves the settings file from to the new place to, never over a file there. A link moves as a
// link to the same file.
SettingsMove MoveSettingsFile(const std::string& from, const std::string& to);
