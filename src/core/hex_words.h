#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A 64-bit word as 16 lowercase hex digits, the form identities and hashes take in files.
void AppendHexWord(std::string& out, std::uint64_t word);
// Exactly 16 lowercase hex digits.
std::optional<std::uint64_t> ParseHexWord(std::string_view text);
