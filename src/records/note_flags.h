#pragma once

#include <cstdint>

// Per-note flag word, kept in the low 8 bits of a note's flag word.
using NoteFlags = std::uint32_t;

inline constexpr NoteFlags nfStuck = 0x01;
inline constexpr NoteFlags nfLocked = 0x02;
inline constexpr NoteFlags nfOnTop = 0x04;
inline constexpr NoteFlags nfBold = 0x10;
inline constexpr NoteFlags nfItalic = 0x20;
inline constexpr NoteFlags nfStrikeOut = 0x40;
inline constexpr NoteFlags nfUnderline = 0x80;
inline constexpr NoteFlags nfStyleMask = nfBold | nfItalic | nfStrikeOut | nfUnderline;

// The font style as the record keeps it: only through the four style bits.
struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

constexpr FontStyle FontStyleFromFlags(NoteFlags flags) {
    return {(flags & nfBold) != 0, (flags & nfItalic) != 0, (flags & nfUnderline) != 0,
            (flags & nfStrikeOut) != 0};
}

constexpr NoteFlags StyleFlagsOf(FontStyle style) {
    return (style.bold ? nfBold : 0) | (style.italic ? nfItalic : 0) |
           (style.underline ? nfUnderline : 0) | (style.strikeOut ? nfStrikeOut : 0);
}

// Replaces the style bits of flags by those of style; the other bits stay.
constexpr NoteFlags WithStyleFlags(NoteFlags flags, FontStyle style) {
    return (flags & ~nfStyleMask) | StyleFlagsOf(style);
}
