#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/box_keyboard.h"
#include "platform/dialogs.h"
#include "support/modal.h"

namespace {

// A box that opens while the user types: the keys under way (a blank, a Return) do not answer
// it; a key once it has been on the screen a moment does, and the keyboard goes back to where
// the user typed.
TEST(BoxKeyboardGuard, KeysUnderWayDoNotAnswerTheBoxAndClosingGivesTheKeyboardBack) {
    QWidget note;
    auto* editor = new QLineEdit(&note);
    note.show();
    note.activateWindow();
    editor->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == editor; }));

    bool openAfterEarlyKeys = false;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        if (!openAfterEarlyKeys) {
            for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape}) {
                QWidget* target = QApplication::focusWidget() != nullptr
                                      ? QApplication::focusWidget()
                                      : static_cast<QWidget*>(box);
                QTest::keyClick(target, key);
            }
            openAfterEarlyKeys = box->isVisible();
            if (!openAfterEarlyKeys) {
                return;
            }
            QTest::qWait(BoxKeyboardGuard::kDeafMs + 100);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QtDialogs().messageBox(nullptr, QStringLiteral("保存できません"), QStringLiteral("caption"),
                           MB_ICONERROR);
    EXPECT_TRUE(openAfterEarlyKeys);
    EXPECT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == &note; }));
    EXPECT_EQ(QApplication::focusWidget(), editor);
}

}  // namespace
