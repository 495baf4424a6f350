#include "platform/font_substitutes.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include "note_rules/font_families.h"
#include "platform/note_looks.h"

namespace {

// Installed for one test only: the other tests draw with what the system picks.
class FontSubstitutes : public ::testing::Test {
  protected:
    void SetUp() override { InstallFontSubstitutes(); }
    void TearDown() override {
        for (const FontStandIn& standIn : FontStandIns()) {
            QFont::removeSubstitutions(QString::fromStdString(standIn.storedName));
        }
    }
};

TEST_F(FontSubstitutes, OldFaceNamesDrawWithInstalledJapaneseFamiliesAndTheirStyle) {
    if (!QFontDatabase::families().contains(QStringLiteral("Noto Serif CJK JP"))) {
        GTEST_SKIP() << "the Japanese fonts of scripts/packages-run.txt are not installed";
    }
    struct Case {
        const char* stored;
        const char* drawnWith;
    };
    const Case cases[] = {
        {"ＭＳ 明朝", "Noto Serif CJK JP"},
        {"ＭＳ ｺﾞｼｯｸ", "Noto Sans Mono CJK JP"},
        {"System", "Noto Sans CJK JP"},
        {"MS UI Gothic", "Noto Sans CJK JP"},
    };
    // The font a note is drawn with, resolved by the font system: QFont::family() would only
    // give back the name asked for.
    for (const Case& c : cases) {
        const QFontInfo drawn(NoteQtFont(c.stored, 10, FontStyle{.bold = true}));
        EXPECT_EQ(drawn.family(), QString::fromUtf8(c.drawnWith)) << c.stored;
        EXPECT_TRUE(drawn.bold()) << c.stored;
    }
}

}  // namespace
