#pragma once

#include <string>
#include <string_view>

// Reads a file's text line by line. Lines end in LF or CR LF; the last line may have no end.
// Each line is decoded on its own (UTF-8, else Shift JIS), so files from Japanese Windows load.
class LineReader {
  public:
    // The text must outlive the reader.
    explicit LineReader(std::string_view text) : rest_(text) {}

    // No more lines: every further ReadLine gives an empty line.
    bool AtEnd() const { return rest_.empty(); }

    // The next whole line without its line end, as UTF-8.
    std::string ReadLine();

  private:
    std::string_view rest_;
};
