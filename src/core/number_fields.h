#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"

// Integer conversion of a field: leading blanks, an optional sign, "$" for hexadecimal, then
// digits and nothing else. Fails with "'<field>' は整数ではありません".
Result<std::int32_t> StrToInt(std::string_view field);

// The longest start of a field that a message quotes; a longer field ends in "…".
inline constexpr std::size_t kQuotedFieldBytes = 80;

// The message of a field that does not convert.
std::string NotAnIntegerMessage(std::string_view field);

// A signed decimal right-aligned in width characters ("%4d", "%8d", "%3d"); wider values in full.
std::string FormatInt(std::int64_t value, int width);

// Columns first..last of a line (the first character is column 1); fewer or none when shorter.
std::string_view Columns(std::string_view line, int first, int last);

// Column first to the end of the line.
std::string_view ColumnsFrom(std::string_view line, int first);

// A whole number as the program writes it in its own words (the data file's trailer, the numbers
// of kept copies): decimal digits only, no sign, blank or leading zero ("0" itself is one), at
// most 19 digits, which every such number fits in.
std::optional<std::uint64_t> ParseDecimal(std::string_view text);
