/*
 * Tells whether bytes read from a file are UTF-8 or CP932, turns them into UTF-8, and cuts UTF-8
 * text without splitting a character. The decisions rest on one strict check of a single sequence.
 * A unit is classified once by UnitEncodingOf, and its lines then go through DecodeLineAs with
 * that result, while DecodeLine judges a line by itself. CP932 text passes through one iconv
 * converter per thread, which is reset before each text so that no state carries over.
 */
#include "core/text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace {

// Length of the UTF-8 sequence starting at bytes[i], or 0 when it is not a valid one.
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    std::size_t len;
    // The smallest code point that needs this length. C0 AF would give 0x2F, below 0x80, and is
    // refused as an overlong form.
    std::uint32_t min;
    std::uint32_t cp;
    if (b0 < 0x80) {
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, min = 0x80, cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, min = 0x800, cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, min = 0x10000, cp = b0 & 0x07;
    } else {
        return 0;
    }
    // Keeps the loop below from reading past the end when the text stops inside a character.
    if (i + len > bytes.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(bytes[i + k]);
        if ((b & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: E3 81 82 goes from 0x3 to 0xC1 to 0x3042, which is
        // "あ".
        cp = (cp << 6) | (b & 0x3F);
    }
    // Also refuses surrogates and values past the end of Unicode, such as F4 90 80 80, which is
    // 0x110000.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return len;
}

// Owns one iconv handle. It cannot be copied, since two destructors would then close the same
// handle.
class Cp932Decoder {
  public:
    // Where iconv has no CP932 the handle is -1, and Decode falls back to ReplaceNonAscii.
    Cp932Decoder() : cd_(iconv_open("UTF-8", "CP932")) {}
    ~Cp932Decoder() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(cd_);
        }
    }
    Cp932Decoder(const Cp932Decoder&) = delete;
    Cp932Decoder& operator=(const Cp932Decoder&) = delete;

    std::string Decode(std::string_view bytes) {
        std::string out;
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            return ReplaceNonAscii(bytes);
        }
        // Puts the converter back in its initial state, whatever the previous text left behind.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(bytes.data());
        std::size_t inLeft = bytes.size();
        char buffer[1024];
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            // iconv moves in and outPtr forward and counts inLeft down, even when it stops early.
            // What it wrote up to there is valid, so it is appended before the result is looked
            // at.
            const std::size_t rc = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            if (rc == static_cast<std::size_t>(-1)) {
                // The buffer was full, which is no error: the next round goes on from in with an
                // empty buffer.
                if (errno == E2BIG) {
                    continue;
                }
                // Undecodable or truncated byte: replace it and go on with the next one.
                out += "\xEF\xBF\xBD";
                // Skipping one byte by hand is what ends the loop, as iconv stays at a byte it
                // cannot decode. A lead byte 82 at the very end becomes one U+FFFD.
                ++in;
                --inLeft;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

  private:
    // Replaces byte by byte, so a two-byte character such as 82 A0 becomes two U+FFFD.
    static std::string ReplaceNonAscii(std::string_view bytes) {
        std::string out;
        for (const char c : bytes) {
            if (static_cast<unsigned char>(c) < 0x80) {
                out += c;
            } else {
                out += "\xEF\xBF\xBD";
            }
        }
        return out;
    }

    iconv_t cd_;
};

// A Japanese character in UTF-8 takes three bytes; Shift JIS text is hardly ever valid UTF-8
// with such sequences, while its half-width katakana often are valid two-byte ones.
bool PlainlyUtf8(std::string_view line) {
    // The loop below needs valid text: a length of 0 would leave i where it is forever.
    if (!IsValidUtf8(line)) {
        return false;
    }
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t len = Utf8SequenceLength(line, i);
        if (len >= 3) {
            return true;
        }
        i += len;
    }
    return false;
}

// One converter per thread, opened on first use there, because a handle carries conversion state
// that threads must not share.
Cp932Decoder& Cp932() {
    thread_local Cp932Decoder decoder;
    return decoder;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t len = Utf8SequenceLength(bytes, i);
        if (len == 0) {
            return false;
        }
        i += len;
    }
    return true;
}

std::string DecodeLine(std::string_view bytes) {
    if (IsValidUtf8(bytes)) {
        return std::string(bytes);
    }
    return Cp932().Decode(bytes);
}

UnitEncoding UnitEncodingOf(std::string_view bytes) {
    if (IsValidUtf8(bytes)) {
        return UnitEncoding::kUtf8;
    }
    // Not UTF-8 throughout: Shift JIS, unless one of its lines is plainly UTF-8.
    while (!bytes.empty()) {
        // A line break byte is never the second byte of a CP932 character, so cutting here splits
        // none.
        const std::size_t end = bytes.find('\n');
        if (PlainlyUtf8(bytes.substr(0, end))) {
            return UnitEncoding::kMixed;
        }
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    }
    return UnitEncoding::kCp932;
}

std::string DecodeLineAs(std::string_view bytes, UnitEncoding encoding) {
    switch (encoding) {
        case UnitEncoding::kUtf8:
            // Copied without a check: the encoding must come from the unit that this line belongs
            // to.
            return std::string(bytes);
        case UnitEncoding::kCp932:
            return Cp932().Decode(bytes);
        case UnitEncoding::kMixed:
            break;
    }
    return DecodeLine(bytes);
}

std::string_view WithoutUtf8Bom(std::string_view text) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.starts_with(kBom)) {
        text.remove_prefix(kBom.size());
    }
    return text;
}

std::string_view CutAtByteLimit(std::string_view utf8, std::size_t maxBytes) {
    if (utf8.size() <= maxBytes) {
        return utf8;
    }
    // utf8[end] exists because the text is longer than maxBytes. For "あい" and a limit of 4, byte 4
    // is a continuation byte, so end steps back to 3 and "あ" remains. With a limit of 2 it reaches
    // 0 and the result is empty.
    std::size_t end = maxBytes;
    // Step back over continuation bytes so the cut lands before a lead byte.
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) {
        --end;
    }
    return utf8.substr(0, end);
}

// The "…" comes on top of maxBytes, so the result can be three bytes longer than the limit.
std::string QuotedInMessage(std::string_view utf8, std::size_t maxBytes) {
    const std::string_view shown = CutAtByteLimit(utf8, maxBytes);
    return std::string(shown) + (shown.size() < utf8.size() ? "…" : "");
}

std::vector<std::string> SplitAtByteLimit(std::string_view utf8, std::size_t maxBytes) {
    std::vector<std::string> pieces;
    // The test comes last so that an empty text still gives its one empty piece.
    do {
        std::string_view piece = CutAtByteLimit(utf8, maxBytes);
        // With a limit of 2, "あ" goes out whole as a piece of three bytes. An invalid first byte
        // has length 0 and goes out alone, so the loop still ends.
        if (piece.empty() && !utf8.empty()) {
            // A limit smaller than one character still has to make progress.
            piece = utf8.substr(0, std::max<std::size_t>(1, Utf8SequenceLength(utf8, 0)));
        }
        pieces.emplace_back(piece);
        utf8.remove_prefix(piece.size());
    } while (!utf8.empty());
    return pieces;
}
