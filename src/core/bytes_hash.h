#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A hash of bytes that may come in pieces: the same bytes give the same value however they are
// cut. Tells one version of a file from another, not meant to resist one made to collide.
class BytesHash {
  public:
    void Add(std::string_view bytes);
    // A number as its 8 bytes, low first, alike on every machine.
    void AddWord(std::uint64_t word);
    std::uint64_t Value() const;

  private:
    void Mix(std::uint64_t word);

    std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
    std::uint64_t length_ = 0;
    unsigned char carry_[8] = {};
    std::size_t carried_ = 0;
};
