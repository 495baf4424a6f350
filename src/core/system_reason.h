#pragma once

#include <string>

// Why a system call failed, in the program's language (Japanese) whatever the locale: the
// program's own words for the errors that file work meets, the system's Japanese text for any
// other number where the machine has it, the system's own text otherwise.
std::string SystemReason(int errorNumber);
