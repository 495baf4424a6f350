/*
 * Folds text to one spelling so that a plain substring test can ignore case and character width,
 * and picks the line that stands for a note in a list. FoldForSearch takes one code unit at a
 * time: width first, then the joining of sound marks, then case. Both the text and the query must
 * have gone through it before FoldedTextHolds compares them. ListedLine works on the text as
 * written and shares nothing with the folding but this file.
 */
#include "note_rules/note_search.h"

#include <algorithm>
#include <array>

namespace {

// WidthFolded turns the halfwidth marks into these two, so FoldForSearch has no other marks to
// test for.
constexpr char16_t kVoicedMark = 0x3099;
constexpr char16_t kSemiVoicedMark = 0x309A;

// Halfwidth katakana U+FF61 to U+FF9F, fullwidth; the two sound marks become combining ones.
constexpr std::array<char16_t, 0xFF9F - 0xFF61 + 1> kHalfwidthKana = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3,      0x30A5,
    0x30A7, 0x30A9, 0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2,      0x30A4,
    0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3,      0x30B5,
    0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6,      0x30C8,
    0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5,      0x30D8,
    0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6,      0x30E8,
    0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, kVoicedMark, kSemiVoicedMark,
};

char16_t WidthFolded(char16_t c) {
    if (c >= 0xFF01 && c <= 0xFF5E) {
        // Ａ is 0xFF21, and 0xFF21 - 0xFF01 + 0x21 = 0x41, which is A.
        return static_cast<char16_t>(c - 0xFF01 + 0x21);
    }
    if (c == 0x3000) {
        return u' ';
    }
    if (c >= 0xFF61 && c <= 0xFF9F) {
        return kHalfwidthKana[c - 0xFF61];
    }
    return c;
}

// Katakana カ to ト and ハ to ホ take both marks as the next code points (ハ バ パ); the rest
// of the kana that take a mark are listed.
char16_t KatakanaWithMark(char16_t base, char16_t mark) {
    const bool voiced = mark == kVoicedMark;
    // Up to チ the plain kana have odd codes, each followed by its voiced form: カ 0x30AB gives ガ
    // 0x30AC. Small ッ at 0x30C3 shifts ツ, テ and ト to even codes, hence the separate test after
    // this one.
    if (base >= 0x30AB && base <= 0x30C1 && base % 2 == 1 && voiced) {
        return static_cast<char16_t>(base + 1);
    }
    if ((base == 0x30C4 || base == 0x30C6 || base == 0x30C8) && voiced) {
        return static_cast<char16_t>(base + 1);
    }
    // Steps of three: ハ 0x30CF gives バ 0x30D0 or パ 0x30D1.
    if (base >= 0x30CF && base <= 0x30DB && (base - 0x30CF) % 3 == 0) {
        return static_cast<char16_t>(base + (voiced ? 1 : 2));
    }
    if (!voiced) {
        return 0;
    }
    switch (base) {
        case 0x30A6:
            return 0x30F4;  // ヴ
        case 0x30EF:
            return 0x30F7;
        case 0x30F0:
            return 0x30F8;
        case 0x30F1:
            return 0x30F9;
        case 0x30F2:
            return 0x30FA;
        case 0x30FD:
            return 0x30FE;
        default:
            return 0;
    }
}

// The one character a kana and a sound mark make, or 0 when they make none.
char16_t WithMark(char16_t base, char16_t mark) {
    if (base >= 0x3041 && base <= 0x309F) {
        // Hiragana take the marks as katakana do, but for the letters of katakana alone.
        if (base == 0x3046 && mark == kVoicedMark) {
            return 0x3094;
        }
        if (base == 0x309D && mark == kVoicedMark) {
            return 0x309E;
        }
        if (base > 0x3093) {
            return 0;
        }
        const char16_t katakana = KatakanaWithMark(static_cast<char16_t>(base + 0x60), mark);
        // は 0x306F goes through ハ 0x30CF and パ 0x30D1 to ぱ 0x3071. The voiced forms of ワ, ヰ, ヱ and
        // ヲ start at 0x30F7 and have no hiragana 0x60 below them, so わ, ゐ, ゑ and を give 0.
        return katakana == 0 || katakana >= 0x30F4 ? 0 : static_cast<char16_t>(katakana - 0x60);
    }
    return KatakanaWithMark(base, mark);
}

char16_t CaseFolded(char16_t c) {
    if (c < 0x80) {
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c;
    }
    // 0xD7 is the multiplication sign and 0x3A2 is unassigned; both lie inside the capital ranges
    // and must stay as they are.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F)) {
        return static_cast<char16_t>(c + 0x20);
    }
    if (c >= 0x400 && c <= 0x40F) {
        return static_cast<char16_t>(c + 0x50);
    }
    // Latin Extended-A pairs its letters capital first, but for a stretch in the middle.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
        // Capitals are even here, so setting the low bit turns 0x100 into 0x101 and leaves 0x101
        // alone.
        return static_cast<char16_t>(c | 1);
    }
    // Here the capitals are odd: 0x139 becomes 0x13A.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
        return c % 2 == 1 ? static_cast<char16_t>(c + 1) : c;
    }
    if (c == 0x178) {
        return 0xFF;
    }
    return c;
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

}  // namespace

std::u16string FoldForSearch(std::u16string_view text) {
    std::u16string folded;
    folded.reserve(text.size());
    for (const char16_t unit : text) {
        const char16_t c = WidthFolded(unit);
        // A mark at the very start, or after a character that cannot take it, stays as a character
        // of its own.
        if ((c == kVoicedMark || c == kSemiVoicedMark) && !folded.empty()) {
            if (const char16_t joined = WithMark(folded.back(), c); joined != 0) {
                folded.back() = joined;
                continue;
            }
        }
        folded.push_back(CaseFolded(c));
    }
    return folded;
}

bool FoldedTextHolds(std::u16string_view foldedText, std::u16string_view foldedQuery) {
    return foldedText.find(foldedQuery) != std::u16string_view::npos;
}

// The result is a view into text and must not outlive it. A line of spaces counts as not empty.
std::u16string_view ListedLine(std::u16string_view text, std::size_t maxLength) {
    for (std::size_t start = 0; start < text.size();) {
        // The last line may have no line feed; find then gives npos, which min turns into the
        // text's end.
        const std::size_t end = std::min(text.find(u'\n', start), text.size());
        std::u16string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == u'\r') {
            line.remove_suffix(1);
        }
        if (!line.empty()) {
            if (line.size() > maxLength) {
                // With maxLength 5 and a high surrogate at index 4, four units are kept. The check
                // for 0 keeps maxLength - 1 from wrapping.
                const bool cutsPair = maxLength > 0 && IsHighSurrogate(line[maxLength - 1]);
                line = line.substr(0, cutsPair ? maxLength - 1 : maxLength);
            }
            return line;
        }
        start = end + 1;
    }
    return {};
}
