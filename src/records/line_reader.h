#pragma once

#include <string>
#include <string_view>

#include "core/text_encoding.h"

// Reads a file's text line by line. Lines end in LF or CR LF; the last line may have no end.
// Lines are decoded as the unit they belong to was written; in a mixed unit each line is decided
// on its own (UTF-8, else Shift JIS), so files from Japanese Windows load.
class LineReader {
  public:
    // The text must outlive the reader.
    explicit LineReader(std::string_view text, UnitEncoding encoding = UnitEncoding::kMixed)
        : rest_(text), encoding_(encoding) {}

    // No more lines: every further ReadLine gives an empty line.
    bool AtEnd() const { return rest_.empty(); }

    // The next whole line without its line end, as UTF-8.
    std::string ReadLine() { return DecodeLineAs(ReadRawLine(), encoding_); }
    // The next line's bytes as they are in the text, without its line end.
    std::string_view ReadRawLine();

    UnitEncoding encoding() const { return encoding_; }
    // Lines read so far, those read past the end included: the number of the last line read.
    std::size_t LinesRead() const { return linesRead_; }

  private:
    std::string_view rest_;
    UnitEncoding encoding_;
    std::size_t linesRead_ = 0;
};
