/*
 * Checks text search and the one-line form of a note. Searching takes two steps: text and query
 * are both folded to a common form, then the folded query is looked for in the folded text, so
 * differences of width and case disappear before the comparison.
 */
#include "note_rules/note_search.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

struct SearchCase {
    std::u16string text;
    std::u16string query;
    bool found;
};

// Folding joins a halfwidth kana with its sound mark, so ﾊﾟ matches パ, but カ still doesn't match
// ガ, and hiragana みるく doesn't match katakana ミルク. An empty query is found in any text, even an
// empty one.
TEST(NoteSearch, FindsWhateverTheWidthTheCaseAndTheLine) {
    const SearchCase cases[] = {
        // Kana width, both ways, sound marks joined.
        {u"アイウ", u"ｱ", true},
        {u"ｱｲｳ", u"イ", true},
        {u"ガギグ", u"ｶﾞ", true},
        {u"ﾊﾟﾝとﾊﾞﾝ", u"パンとバン", true},
        {u"ｳﾞｧｲｵﾘﾝ", u"ヴァイオリン", true},
        {u"｢ｶﾀｶﾅ｣､ｰ", u"「カタカナ」、ー", true},
        {u"カ", u"ガ", false},
        {u"ハ", u"ﾊﾟ", false},
        // A kana and a combining mark are the composed kana.
        {u"か\u3099き", u"がき", true},
        {u"ウ\u3099", u"ヴ", true},
        // Fullwidth ASCII and case.
        {u"ABC", u"Ａ", true},
        {u"ａｂｃ", u"BC", true},
        {u"Ｔｏｄｏ：　ｍｉｌｋ", u"todo: MILK", true},
        {u"Élan", u"éL", true},
        {u"ΑΘΗΝΑ", u"αθ", true},
        {u"Москва", u"МОСК", true},
        {u"Łódź", u"łÓDŹ", true},
        {u"abc", u"abd", false},
        // Every line, not only the first.
        {u"買い物\nメモ\r\nﾐﾙｸを買う", u"みるく", false},
        {u"買い物\nメモ\r\nﾐﾙｸを買う", u"ミルク", true},
        {u"first\nsecond\nTHIRD line", u"third L", true},
        {u"line one\nline two", u"one\nline", true},
        {u"", u"", true},
        {u"anything", u"", true},
        {u"", u"a", false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const SearchCase& c = cases[i];
        EXPECT_EQ(FoldedTextHolds(FoldForSearch(c.text), FoldForSearch(c.query)), c.found)
            << "case " << i;
    }
}

// The character outside the 16-bit range must keep both its surrogates while the B after it is
// still lowercased.
TEST(NoteSearch, FoldingKeepsWhatHasNoOtherForm) {
    EXPECT_EQ(FoldForSearch(u"漢字とひらがな 123"), u"漢字とひらがな 123");
    EXPECT_EQ(FoldForSearch(u"ﾞ"), u"\u3099");  // a mark with nothing before it stays
    EXPECT_EQ(FoldForSearch(u"a\U0001F600B"), u"a\U0001F600b");
}

struct LineCase {
    std::u16string text;
    std::size_t maxLength;
    std::u16string line;
};

// A line of spaces counts as not empty, and the carriage return is dropped with the line break.
// The length counts UTF-16 units: cutting "ab" plus a surrogate pair at 3 would split the pair, so
// only "ab" remains.
TEST(ListedLine, TheFirstLineThatIsNotEmptyCutAtTheLength) {
    const LineCase cases[] = {
        {u"買い物\nミルク", 80, u"買い物"},
        {u"\n\r\n  \nsecond", 80, u"  "},
        {u"\n\n\nlast", 80, u"last"},
        {u"\r\nwindows\r\n", 80, u"windows"},
        {u"abcdef", 3, u"abc"},
        {u"ab\U0001F600", 3, u"ab"},
        {u"", 80, u""},
        {u"\n\r\n\n", 80, u""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(ListedLine(cases[i].text, cases[i].maxLength), cases[i].line) << "case " << i;
    }
}

}  // namespace
