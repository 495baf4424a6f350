#pragma once

#include <string>

// The path all program files are named from (the executable's, or its twin in the user's data
// folder); set once by the program entry, and by tests to a temporary folder.
void SetProgramFilesBase(std::string base);
const std::string& ProgramFilesBase();

// The real path of the running executable, which an autostart entry starts; set by the program
// entry, and by tests.
void SetProgramExecutable(std::string path);
const std::string& ProgramExecutable();
