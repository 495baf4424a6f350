#include "core/program_paths.h"

namespace {
std::string& Base() {
    static std::string base;
    return base;
}
}  // namespace

void SetProgramFilesBase(std::string base) {
    Base() = std::move(base);
}

const std::string& ProgramFilesBase() {
    return Base();
}
