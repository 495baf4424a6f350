/*
 * Checks that UseToolkitLanguage switches Qt's own texts between Japanese and English, first by a
 * direct translation lookup and then by the buttons of a real file dialog. The steps share the
 * application's translation state, so their order matters.
 */
#include "platform/toolkit_language.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

QString CancelText() {
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

}  // namespace

TEST(ToolkitLanguage, JapaneseMenusGiveTheToolkitsDialogsInJapaneseAndEnglishMenusInEnglish) {
    ASSERT_TRUE(UseToolkitLanguage(true)) << "qtbase_ja.qm is missing (qt6-translations-l10n)";
    EXPECT_EQ(CancelText(), QString::fromUtf8("キャンセル"));
    {
        QFileDialog dialog;
        // A native dialog would have no QPushButton children to search; Qt's own widget dialog
        // does.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        EXPECT_NE(dialog.findChild<QPushButton*>(), nullptr);
        bool japanese = false;
        for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
            japanese = japanese || button->text() == QString::fromUtf8("キャンセル");
        }
        EXPECT_TRUE(japanese);
    }
    // Asked again, nothing is loaded twice; English takes the translation away.
    ASSERT_TRUE(UseToolkitLanguage(true));
    EXPECT_TRUE(UseToolkitLanguage(false));
    EXPECT_EQ(CancelText(), QStringLiteral("Cancel"));
}
