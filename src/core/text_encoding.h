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

// How the lines of one unit that one writer wrote (a whole data file, one history record) are
// decoded: bytes that are valid UTF-8 throughout are UTF-8, else Shift JIS, unless a line of
// them is plainly UTF-8 (valid, with a character of three bytes or more): such a unit is mixed,
// and each of its lines is decided on its own. Half-width katakana in Shift JIS are often valid
// UTF-8 line by line, but hardly ever a whole file or record.
enum class UnitEncoding { kUtf8, kCp932, kMixed };
UnitEncoding UnitEncodingOf(std::string_view bytes);
std::string DecodeLineAs(std::string_view bytes, UnitEncoding encoding);

// The text without the UTF-8 byte-order mark that many editors put at its start.
std::string_view WithoutUtf8Bom(std::string_view text);

// Encodes text for writing; UTF-8 in memory is UTF-8 on disk.
inline const std::string& EncodeForWriting(const std::string& utf8) {
    return utf8;
}

// The longest prefix of utf8 of at most maxBytes bytes that ends on a character boundary.
std::string_view CutAtByteLimit(std::string_view utf8, std::size_t maxBytes);

// utf8 as a message quotes it: at most maxBytes of it, cut at a character boundary, and "…"
// after a cut.
std::string QuotedInMessage(std::string_view utf8, std::size_t maxBytes);

// Splits utf8 into pieces of at most maxBytes bytes each, cut at character boundaries.
// An empty text gives one empty piece.
std::vector<std::string> SplitAtByteLimit(std::string_view utf8, std::size_t maxBytes);
