/*
 * Builds the table that maps Japanese Windows typeface names to lists of local families.
 * FontStandIns starts with the English names, then has AddSpellings append the Japanese ones as
 * products of maker, blank, infix and face, each entry with its own copy of the family list. The
 * infix tells the variants apart: empty for the fixed-pitch faces, P or UI for the proportional
 * ones.
 */
#include "note_rules/font_families.h"

namespace {

// Noto CJK has real bold faces; the IPA families follow where only they are installed.
const std::vector<std::string> kGothic = {"Noto Sans Mono CJK JP", "IPAGothic", "IPAexGothic",
                                          "Noto Sans CJK JP"};
const std::vector<std::string> kProportionalGothic = {"Noto Sans CJK JP", "IPAPGothic",
                                                      "IPAexGothic", "IPAGothic"};
// Both Mincho lists open with the same Noto family, so they differ only in the order of the IPA
// families behind it.
const std::vector<std::string> kMincho = {"Noto Serif CJK JP", "IPAMincho", "IPAexMincho",
                                          "IPAPMincho"};
const std::vector<std::string> kProportionalMincho = {"Noto Serif CJK JP", "IPAPMincho",
                                                      "IPAexMincho", "IPAMincho"};

// All spellings of "<maker><blank><infix><face>", with each part in its full-width and its
// half-width form.
void AddSpellings(std::vector<FontStandIn>& out, const std::vector<std::string>& infixes,
                  const std::vector<std::string>& faces, const std::vector<std::string>& families) {
    for (const char* maker : {"ＭＳ", "MS"}) {
        // Two makers and three blanks give six spellings for each infix and face, so two infixes
        // and two faces add 24 entries.
        for (const char* blank : {" ", "　", ""}) {
            for (const std::string& infix : infixes) {
                for (const std::string& face : faces) {
                    out.push_back({std::string(maker) + blank + infix + face, families});
                }
            }
        }
    }
}

}  // namespace

std::vector<FontStandIn> FontStandIns() {
    std::vector<FontStandIn> standIns = {
        // The old system font: a plain proportional gothic.
        {"System", kProportionalGothic},     {"MS Gothic", kGothic},
        {"MS PGothic", kProportionalGothic}, {"MS Mincho", kMincho},
        {"MS PMincho", kProportionalMincho}, {"MS UI Gothic", kProportionalGothic},
    };
    const std::vector<std::string> gothic = {"ゴシック", "ｺﾞｼｯｸ"};
    // The plain face needs one empty infix; an empty list of infixes would add no entries at all.
    AddSpellings(standIns, {""}, gothic, kGothic);
    AddSpellings(standIns, {"Ｐ", "P"}, gothic, kProportionalGothic);
    AddSpellings(standIns, {""}, {"明朝"}, kMincho);
    AddSpellings(standIns, {"Ｐ", "P"}, {"明朝"}, kProportionalMincho);
    AddSpellings(standIns, {"ＵＩ ", "UI ", "ＵＩ", "UI"}, gothic, kProportionalGothic);
    return standIns;
}
