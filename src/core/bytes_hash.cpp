/*
 * Folds bytes eight at a time into a 64-bit state, so that the value depends on the bytes and not
 * on how calls cut them. Bytes short of a word wait in carry_ for the next Add; Value works on a
 * copy of them, so adding may go on afterwards.
 */
#include "core/bytes_hash.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint64_t kMultiplier = 0xC4CEB9FE1A85EC53ULL;

std::uint64_t Load(const unsigned char* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

std::uint64_t Finish(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= kMultiplier;
    h ^= h >> 33;
    return h;
}

}  // namespace

void BytesHash::Mix(std::uint64_t word) {
    state_ ^= word * 0x87C37B91114253D5ULL;
    state_ = ((state_ << 31) | (state_ >> 33)) * kMultiplier;
}

void BytesHash::Add(std::string_view bytes) {
    length_ += bytes.size();
    const auto* next = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t left = bytes.size();
    // With 3 bytes carried and 10 added, 5 complete the carried word and the last 5 are carried in
    // turn.
    if (carried_ > 0) {
        const std::size_t taken = std::min(sizeof carry_ - carried_, left);
        std::memcpy(carry_ + carried_, next, taken);
        carried_ += taken;
        next += taken;
        left -= taken;
        if (carried_ < sizeof carry_) {
            return;
        }
        Mix(Load(carry_));
        carried_ = 0;
    }
    for (; left >= 8; next += 8, left -= 8) {
        Mix(Load(next));
    }
    std::memcpy(carry_, next, left);
    carried_ = left;
}

void BytesHash::AddWord(std::uint64_t word) {
    char bytes[8];
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<char>(word >> (8 * i));
    }
    Add(std::string_view(bytes, 8));
}

std::uint64_t BytesHash::Value() const {
    unsigned char tail[8] = {};
    std::memcpy(tail, carry_, carried_);
    // Zero padding makes "a" and "a\0" the same tail; the length tells them apart.
    return Finish(state_ ^ (Load(tail) * kMultiplier) ^ length_);
}
