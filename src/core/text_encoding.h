#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Text is UTF-8 in memory and in every file written. Lines read from files may be UTF-8 or
// Shift JIS (CP932), as written on Japanese Windows.

bool IsValidUtf8(std::string_view bytes);

// A line as read from a file: valid UTF-8 stays as it is, anything else is decoded as CP932.
// Bytes that CP932 cannot decode either become U+FFFD.
std::string DecodeLine(std::string_view bytes);

// Encodes text for writing; UTF-8 in memory is UTF-8 on disk.
inline const std::string& EncodeForWriting(const std::string& utf8) {
    return utf8;
}

// The longest prefix of utf8 of at most maxBytes bytes that ends on a character boundary.
std::string_view CutAtByteLimit(std::string_view utf8, std::size_t maxBytes);

// Splits utf8 into pieces of at most maxBytes bytes each, cut at character boundaries.
// An empty text gives one empty piece.
std::vector<std::string> SplitAtByteLimit(std::string_view utf8, std::size_t maxBytes);
