#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes_hash.h"
#include "core/file_access.h"

// What the data file held when this program last read or wrote it: its size and a hash of its
// bytes, not the bytes themselves, and the stamp of that version. A plain value, so that a save
// on another thread can ask it while the window's thread remembers the next version.
struct KnownFile {
    std::string path;
    bool exists = false;
    std::size_t size = 0;
    std::uint64_t hash = 0;
    std::optional<FileStamp> stamp;

    // path holds pieces (nullopt: no file there) in the version stamp tells.
    static KnownFile Of(const std::string& path,
                        const std::optional<std::vector<std::string_view>>& pieces,
                        std::optional<FileStamp> stamp);

    // Whether bytes are what the file at path held.
    bool Holds(const std::string& path, std::string_view bytes) const;
    // Whether the file at path still holds it, read only when its stamp differs: a save may
    // replace the file.
    bool IsStillAt(const std::string& path) const;
};
