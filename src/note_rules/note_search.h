#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The search of the note list: a note is found by any line of its text, whatever the case and
// the width of its characters, so "ｱ" finds "ア" and "Ａ" finds "A".

// The text as the search compares it: fullwidth ASCII and the ideographic space become ASCII,
// halfwidth katakana become fullwidth with their sound marks joined (ｶﾞ is ガ), a kana with a
// combining sound mark becomes the one character, then letters are lower-cased (Latin, Greek,
// Cyrillic).
std::u16string FoldForSearch(std::u16string_view text);

// Whether a folded text holds a folded query; an empty query is in every text.
bool FoldedTextHolds(std::u16string_view foldedText, std::u16string_view foldedQuery);

// What the list shows of a note: its first line that is not empty, at most maxLength code units
// (a surrogate pair is never cut); empty when the text has none.
std::u16string_view ListedLine(std::u16string_view text, std::size_t maxLength);
