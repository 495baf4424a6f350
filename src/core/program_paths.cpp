#include "core/program_paths.h"

namespace {
std::string& Base() {
    static std::string base;
    return base;
}
std::string& Executable() {
    static std::string executable;
    return executable;
}
}  // namespace

void SetProgramFilesBase(std::string base) {
    Base() = std::move(base);
}

const std::string& ProgramFilesBase() {
    return Base();
}

void SetProgramExecutable(std::string path) {
    Executable() = std::move(path);
}

const std::string& ProgramExecutable() {
    return Executable();
}
