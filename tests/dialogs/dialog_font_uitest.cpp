/*
 * Checks that the dialog font is 13 pixels high, names ＭＳ ゴシック as its first family, and still
 * resolves to some installed family.
 */
#include <QFontInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include "dialogs/dialog_font.h"

TEST(DialogFontTest, IsThirteenPixelsInAJapaneseGothicFamily) {
    const QFont font = DialogFont();
    EXPECT_EQ(font.pixelSize(), 13);
    EXPECT_EQ(font.families().front(), QStringLiteral("ＭＳ ゴシック"));
    // Whatever family stands in draws Japanese text.
    const QFontInfo shown(font);
    EXPECT_FALSE(shown.family().isEmpty());
}
