#pragma once

#include <string>
#include <vector>

// Typefaces that notes and settings from Japanese Windows name, each with the local families that
// draw them best, in order of preference. The stored name stays as it was; only drawing uses
// these.
struct FontStandIn {
    std::string storedName;
    std::vector<std::string> families;
};

// Every spelling such files hold: full-width and half-width "ＭＳ", "Ｐ" and "ＵＩ", katakana
// "ゴシック" and "ｺﾞｼｯｸ", full-width and plain blanks, and the English names.
std::vector<FontStandIn> FontStandIns();
