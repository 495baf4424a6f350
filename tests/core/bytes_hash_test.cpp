/*
 * Checks that a hash fed in pieces depends on the bytes and their number, not on the cuts.
 */
#include "core/bytes_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Needs cut1 <= cut2 <= size, or substr throws or takes too much; cuts 0, 0 add two empty pieces,
// then the whole text.
std::uint64_t HashOf(std::string_view bytes, std::size_t cut1, std::size_t cut2) {
    BytesHash hash;
    hash.Add(bytes.substr(0, cut1));
    hash.Add(bytes.substr(cut1, cut2 - cut1));
    hash.Add(bytes.substr(cut2));
    return hash.Value();
}

TEST(BytesHash, IsTheSameHoweverTheBytesAreCutAndTellsAnyChangedByte) {
    const std::string text = "3\r\nメモの一行目\r\n 100 200 300 400\r\n";
    const std::uint64_t whole = HashOf(text, 0, 0);
    for (std::size_t cut1 = 0; cut1 <= text.size(); ++cut1) {
        for (std::size_t cut2 = cut1; cut2 <= text.size(); ++cut2) {
            ASSERT_EQ(HashOf(text, cut1, cut2), whole) << cut1 << " " << cut2;
        }
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string changed = text;
        changed[i] = static_cast<char>(changed[i] ^ 1);
        EXPECT_NE(HashOf(changed, 0, 0), whole) << i;
    }
    // A text and the same with zero bytes after it are different files.
    EXPECT_NE(HashOf(text + std::string(1, '\0'), 0, 0), whole);
    // All-zero texts differ in length alone, so a hash that merely pads its last block with zeros
    // would fail here.
    EXPECT_NE(HashOf(std::string(7, '\0'), 0, 0), HashOf(std::string(8, '\0'), 0, 0));
}

}  // namespace
