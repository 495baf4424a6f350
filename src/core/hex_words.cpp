/*
 * Converts 64-bit words to and from fixed-width lowercase hex, so that what AppendHexWord writes,
 * ParseHexWord reads back unchanged.
 */
#include "core/hex_words.h"

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace

void AppendHexWord(std::string& out, std::uint64_t word) {
    // Highest digit first, zeros kept: 0x1f becomes fourteen zeros and "1f".
    for (int shift = 60; shift >= 0; shift -= 4) {
        out += kHexDigits[(word >> shift) & 0xF];
    }
}

std::optional<std::uint64_t> ParseHexWord(std::string_view text) {
    if (text.size() != 16) {
        return std::nullopt;
    }
    std::uint64_t word = 0;
    for (const char c : text) {
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            return std::nullopt;
        }
        // Sixteen digits of four bits fill the word exactly.
        word = (word << 4) | static_cast<std::uint64_t>(digit);
    }
    return word;
}
