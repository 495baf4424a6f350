#pragma once

#include <cstdint>

// 32-bit colour: red in bits 0-7, green in 8-15, blue in 16-23.
using ColorValue = std::uint32_t;

inline constexpr ColorValue kDefaultNoteColor = 8454143;  // 0x0080FFFF, light yellow

constexpr int RedOf(ColorValue c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(ColorValue c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(ColorValue c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
constexpr ColorValue RgbColor(int r, int g, int b) {
    return static_cast<ColorValue>(r & 0xFF) | static_cast<ColorValue>(g & 0xFF) << 8 |
           static_cast<ColorValue>(b & 0xFF) << 16;
}
