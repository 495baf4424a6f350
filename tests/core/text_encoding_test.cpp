#include "core/text_encoding.h"

#include <gtest/gtest.h>

namespace {

TEST(DecodeLine, KeepsUtf8AndDecodesShiftJis) {
    EXPECT_EQ(DecodeLine("abc"), "abc");
    EXPECT_EQ(DecodeLine("ペタリコ"), "ペタリコ");
    // "メモ" and a half-width katakana "ﾋﾞ" in Shift JIS.
    EXPECT_EQ(DecodeLine("\x83\x81\x83\x82"), "メモ");
    EXPECT_EQ(DecodeLine("\xCB\xDE"), "ﾋﾞ");
    // CP932 extensions such as the circled digit one.
    EXPECT_EQ(DecodeLine("\x87\x40"), "①");
}

TEST(DecodeLine, ReplacesBytesThatNeitherEncodingKnows) {
    // The literal is split after \x80 because b is a hexadecimal digit and would otherwise join
    // the escape.
    const std::string decoded =
        DecodeLine(std::string("a\x80"
                               "b",
                               3));
    EXPECT_EQ(decoded.front(), 'a');
    EXPECT_EQ(decoded.back(), 'b');
    EXPECT_TRUE(IsValidUtf8(decoded));
}

TEST(UnitEncoding, IsDecidedForTheWholeUnit) {
    struct Case {
        const char* bytes;
        UnitEncoding encoding;
    };
    // The bytes C3 BD C4 B1 are valid in both encodings: ýı in UTF-8, ﾃｽﾄｱ in Shift JIS. A
    // neighbouring line that is only valid as Shift JIS settles them as kCp932, whichever comes
    // first.
    const Case cases[] = {
        {"", UnitEncoding::kUtf8},
        {"abc\nペタリコ", UnitEncoding::kUtf8},
        {"\xC3\xBD\xC4\xB1\n\x83\x81\x83\x82", UnitEncoding::kCp932},
        {"\x83\x81\x83\x82\nペタ", UnitEncoding::kMixed},
        {"\x83\x81\x83\x82\r\n\xC3\xBD\xC4\xB1\r\n", UnitEncoding::kCp932},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnitEncodingOf(c.bytes), c.encoding) << c.bytes;
    }
    EXPECT_EQ(DecodeLineAs("\xC3\xBD\xC4\xB1", UnitEncoding::kCp932), "ﾃｽﾄｱ");
    EXPECT_EQ(DecodeLineAs("\xC3\xBD\xC4\xB1", UnitEncoding::kUtf8), "ýı");
    EXPECT_EQ(DecodeLineAs("\x83\x81\x83\x82", UnitEncoding::kMixed), "メモ");
    EXPECT_EQ(WithoutUtf8Bom("\xEF\xBB\xBF[a]"), "[a]");
    // The mark is removed only at the very start; the same bytes later on are kept as text.
    EXPECT_EQ(WithoutUtf8Bom("[a]\xEF\xBB\xBF"), "[a]\xEF\xBB\xBF");
}

TEST(IsValidUtf8, RejectsOverlongsSurrogatesAndTruncation) {
    EXPECT_TRUE(IsValidUtf8(""));
    EXPECT_TRUE(IsValidUtf8("日本語 text"));
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));
    EXPECT_FALSE(IsValidUtf8("\xE3\x81"));
    // The edges of the code space: the last code point is valid, one beyond it is not.
    EXPECT_TRUE(IsValidUtf8("\xF4\x8F\xBF\xBF"));
    EXPECT_TRUE(IsValidUtf8("\xF0\x90\x80\x80"));
    EXPECT_TRUE(IsValidUtf8("\xED\x9F\xBF\xEE\x80\x80"));  // either side of the surrogates
    EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));
    EXPECT_FALSE(IsValidUtf8("\xF0\x8F\xBF\xBF"));  // overlong
}

TEST(ByteLimits, CutAndSplitAtCharacterBoundaries) {
    // "あ" is three bytes: a limit of 4 keeps one of them, never half of the second.
    EXPECT_EQ(CutAtByteLimit("ああ", 4), "あ");
    EXPECT_EQ(CutAtByteLimit("abc", 255), "abc");
    EXPECT_EQ(CutAtByteLimit("aあ", 3), "a");

    const std::string line(300, 'x');
    const auto pieces = SplitAtByteLimit(line, 255);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].size(), 255u);
    EXPECT_EQ(pieces[1].size(), 45u);

    std::string kana;
    // 100 characters make 300 bytes, and 255 bytes hold 85 of them, leaving 15 for the second
    // piece.
    for (int i = 0; i < 100; ++i) {
        kana += "あ";
    }
    std::string joined;
    for (const auto& piece : SplitAtByteLimit(kana, 255)) {
        EXPECT_LE(piece.size(), 255u);
        EXPECT_TRUE(IsValidUtf8(piece));
        joined += piece;
    }
    EXPECT_EQ(joined, kana);
    // An empty line gives one empty piece, not an empty list, so it is not lost when the pieces
    // are written out.
    EXPECT_EQ(SplitAtByteLimit("", 255), std::vector<std::string>{""});
}

}  // namespace
