/*
 * Checks the table that maps old stored font names to lists of replacement families. Each known
 * spelling must be present with the right family first, and no name may appear twice.
 */
#include "note_rules/font_families.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Compares names exactly and returns a pointer into `all`, or null when there is no entry. The
// pointer is good only while that vector lives unchanged.
const FontStandIn* Find(const std::vector<FontStandIn>& all, const std::string& name) {
    for (const FontStandIn& standIn : all) {
        if (standIn.storedName == name) {
            return &standIn;
        }
    }
    return nullptr;
}

TEST(FontStandIns, EverySpellingOfTheOldFacesHasTheRightKindOfFamily) {
    const std::vector<FontStandIn> all = FontStandIns();
    struct Case {
        const char* stored;
        const char* first;
    };
    // The spellings differ in full-width and half-width letters, kana and spaces, so each one
    // needs its own entry.
    const Case cases[] = {
        {"System", "Noto Sans CJK JP"},
        {"ＭＳ ゴシック", "Noto Sans Mono CJK JP"},
        {"MS ゴシック", "Noto Sans Mono CJK JP"},
        {"ＭＳ ｺﾞｼｯｸ", "Noto Sans Mono CJK JP"},
        {"MS ｺﾞｼｯｸ", "Noto Sans Mono CJK JP"},
        {"ＭＳ　ゴシック", "Noto Sans Mono CJK JP"},
        {"MS Gothic", "Noto Sans Mono CJK JP"},
        {"ＭＳ Ｐゴシック", "Noto Sans CJK JP"},
        {"MS Pｺﾞｼｯｸ", "Noto Sans CJK JP"},
        {"ＭＳ 明朝", "Noto Serif CJK JP"},
        {"MS 明朝", "Noto Serif CJK JP"},
        {"MS Mincho", "Noto Serif CJK JP"},
        {"ＭＳ Ｐ明朝", "Noto Serif CJK JP"},
        {"MS UI Gothic", "Noto Sans CJK JP"},
        {"ＭＳ ＵＩ ゴシック", "Noto Sans CJK JP"},
    };
    for (const Case& c : cases) {
        const FontStandIn* found = Find(all, c.stored);
        // Stops the test before a null pointer is read. The Mincho loop below relies on this, as
        // both its names are in the table above.
        ASSERT_NE(found, nullptr) << c.stored;
        ASSERT_FALSE(found->families.empty()) << c.stored;
        EXPECT_EQ(found->families.front(), c.first) << c.stored;
    }
    // Mincho never falls back to a gothic family.
    for (const char* name : {"ＭＳ 明朝", "ＭＳ Ｐ明朝"}) {
        for (const std::string& family : Find(all, name)->families) {
            EXPECT_TRUE(family.find("Mincho") != std::string::npos ||
                        family.find("Serif") != std::string::npos)
                << name << " -> " << family;
        }
    }
    EXPECT_EQ(Find(all, "Arial"), nullptr);  // other names are left to the system
    // A second entry with the same name would never be reached by Find, which returns the first
    // match.
    std::set<std::string> names;
    for (const FontStandIn& standIn : all) {
        EXPECT_TRUE(names.insert(standIn.storedName).second) << "twice: " << standIn.storedName;
    }
}

}  // namespace
