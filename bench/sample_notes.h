#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/color_value.h"
#include "records/note_record.h"

// A note in the default colour with black 10-point text.
inline NoteRecord BenchNote(std::vector<std::string> lines, int left, int top, int width,
                            int height, std::uint32_t flags) {
    NoteRecord note;
    note.lines = std::move(lines);
    note.left = left;
    note.top = top;
    note.width = width;
    note.height = height;
    note.color = kDefaultNoteColor;
    note.fontSize = 10;
    note.fontName = "IPAGothic";
    note.flags = flags;
    return note;
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class BenchFolder {
  public:
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "petariko-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    // Empty when the folder could not be made, so that the benchmark fails instead of writing
    // into the root folder.
    std::string File(const char* name) const {
        return path_.empty() ? std::string() : path_ + "/" + name;
    }

  private:
    std::string path_;
};
