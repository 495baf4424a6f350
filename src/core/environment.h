#pragma once

#include <string>

#include "core/result.h"

// The value of an environment variable; empty when it is not set.
std::string Environment(const char* name);

// $HOME, or the user database's home folder when it is not set.
std::string HomeFolder();

// Makes path and its missing parents with mode 0700 and leaves path itself private: a folder of
// this user's that nobody else can enter. The error names the folder and the reason.
Status MakePrivateFolder(const std::string& path);
