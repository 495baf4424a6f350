#pragma once

#include "app/program_settings.h"

// The settings the benchmarks' notes and dialogs are made with, read at the first use.
inline ProgramSettings& BenchSettings() {
    static ProgramSettings settings;
    return settings;
}
