#pragma once

#include <string>

#include "records/data_file.h"

// Where the notes go when the exit save cannot write the data file: a file of their own in the
// user's cache folder ($XDG_CACHE_HOME/petariko, ~/.cache/petariko) or, when that has no room
// either, in the runtime folder ($XDG_RUNTIME_DIR/petariko). Returns the file written, or empty
// when neither could take it.
std::string WriteRescueFile(const DataText& dataFileText);
