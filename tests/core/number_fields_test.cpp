/*
 * Checks how numbers are read from and written to the fixed-width columns of text records. Columns
 * cuts a field out of a line, StrToInt reads it and reports a bad one by quoting it, and FormatInt
 * pads a value back to its width. ParseDecimal is the stricter reader, accepting a single spelling
 * for a number.
 */
#include "core/number_fields.h"

#include <gtest/gtest.h>

namespace {

struct ConvertCase {
    const char* field;
    std::int32_t value;
};

TEST(StrToInt, ConvertsFieldsAsTheRecordsWriteThem) {
    // Leading blanks are skipped and a sign may stand before "$". Hex digits fill the 32-bit
    // pattern, so $FFFFFFFF is -1. The lowest value is written as a subtraction because 2147483648
    // does not fit in an int.
    const ConvertCase cases[] = {
        {"3", 3},
        {"  10", 10},
        {" 8454143", 8454143},
        {"-150", -150},
        {"+7", 7},
        {"$FF", 255},
        {"  $ff", 255},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"     503", 503},
    };
    for (const auto& c : cases) {
        const auto result = StrToInt(c.field);
        ASSERT_TRUE(result.ok()) << c.field;
        EXPECT_EQ(result.value(), c.value) << c.field;
    }
}

TEST(StrToInt, RejectsWithTheFieldInTheMessage) {
    // Blanks are allowed in front but not behind or after a sign, and $100000000 needs 33 bits.
    for (const char* field :
         {"", "   ", "12 ", "1a", "$", "-", "0x10", "2147483648", "$100000000", "- 1", "１"}) {
        const auto result = StrToInt(field);
        ASSERT_FALSE(result.ok()) << field;
        EXPECT_EQ(result.error(), "'" + std::string(field) + "' は整数ではありません");
    }
}

// A megabyte line must not make a megabyte message box.
TEST(StrToInt, QuotesALongFieldCutAtACharacterWithAnEllipsis) {
    const std::string exact(kQuotedFieldBytes, '9');
    // A field of exactly the limit is quoted whole. One byte more adds just the ellipsis, which
    // takes three bytes in UTF-8.
    EXPECT_EQ(NotAnIntegerMessage(exact + "x").size(), NotAnIntegerMessage(exact).size() + 3);
    EXPECT_EQ(NotAnIntegerMessage(exact + "x"), "'" + exact + "…' は整数ではありません");

    std::string huge;
    for (int i = 0; i < 400000; ++i) {
        huge += "メモ";  // 3 bytes each: the cut must not split one
    }
    const auto result = StrToInt(huge);
    ASSERT_FALSE(result.ok());
    // 78 bytes are 26 whole characters; a 27th would end at byte 81, beyond the limit.
    EXPECT_EQ(result.error(), "'" + std::string(huge, 0, 78) + "…' は整数ではありません");
}

// The width is a minimum: -1000 takes five characters in a field of four rather than losing a
// digit.
TEST(FormatInt, RightAlignsAndWritesWideValuesInFull) {
    EXPECT_EQ(FormatInt(10, 4), "  10");
    EXPECT_EQ(FormatInt(-150, 4), "-150");
    EXPECT_EQ(FormatInt(8454143, 8), " 8454143");
    EXPECT_EQ(FormatInt(0, 8), "       0");
    EXPECT_EQ(FormatInt(10, 3), " 10");
    EXPECT_EQ(FormatInt(-1000, 4), "-1000");
}

// Both column numbers are inclusive, so 13 to 16 is four characters. A line that ends early gives
// what is left, or nothing.
TEST(Columns, CutsByOneBasedColumnsAndShortLines) {
    const std::string_view line = "  10  20 200  80";
    EXPECT_EQ(Columns(line, 1, 4), "  10");
    EXPECT_EQ(Columns(line, 13, 16), "  80");
    EXPECT_EQ(Columns("  10  2", 5, 8), "  2");
    EXPECT_EQ(Columns("  10", 5, 8), "");
    EXPECT_EQ(ColumnsFrom("       0/tmp/a.bmp", 9), "/tmp/a.bmp");
    EXPECT_EQ(ColumnsFrom("       0", 9), "");
}

// Twenty digits are refused even where the value would fit in 64 bits, so nineteen nines is the
// largest number accepted.
TEST(ParseDecimal, ReadsOnlyTheDigitsThatTheProgramWrites) {
    EXPECT_EQ(ParseDecimal("0"), 0u);
    EXPECT_EQ(ParseDecimal("7"), 7u);
    EXPECT_EQ(ParseDecimal("120"), 120u);
    EXPECT_EQ(ParseDecimal("9999999999999999999"), 9999999999999999999u);
    for (const char* text :
         {"", "00", "01", "+1", "-1", " 1", "1 ", "1a", "0x1", "１", "10000000000000000000"}) {
        EXPECT_EQ(ParseDecimal(text), std::nullopt) << text;
    }
}

}  // namespace
