#include "platform/caret_rest.h"

#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "support/modal.h"

namespace {

// Counts the timer events of the editor and of its parts, where the caret's blink ticks.
class Ticks : public QObject {
  public:
    explicit Ticks(QWidget* editor) {
        editor->installEventFilter(this);
        for (QObject* part : editor->findChildren<QObject*>()) {
            part->installEventFilter(this);
        }
    }
    int count = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer) {
            ++count;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Whether the caret's column holds a pixel of the text colour.
bool CaretShown(QPlainTextEdit& editor) {
    const QImage face = editor.viewport()->grab().toImage();
    const QRect caret = editor.cursorRect();
    const QColor text = editor.palette().color(QPalette::Text);
    for (int y = caret.top(); y <= caret.bottom(); ++y) {
        if (face.pixelColor(caret.left(), y) == text) {
            return true;
        }
    }
    return false;
}

TEST(CaretRest, TheCaretStopsBlinkingAfterTheRestAndBlinksAgainAtAKeyOrAClick) {
    const int flashTime = QApplication::cursorFlashTime();
    ASSERT_GT(flashTime, 0);
    QPlainTextEdit editor;
    editor.show();
    editor.activateWindow();
    editor.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    Ticks ticks(&editor);
    ASSERT_TRUE(WaitUntil([&] { return ticks.count >= 2; }, 5000)) << "the caret does not blink";

    // Long enough for a blink tick after a key, short for the test.
    const CaretRest rest(flashTime * 2);
    QTest::keyClick(&editor, Qt::Key_A);
    ASSERT_TRUE(WaitUntil([] { return QApplication::cursorFlashTime() == 0; }, 5000));
    QCoreApplication::processEvents();
    ticks.count = 0;
    // Three blink periods at rest: not one tick, and the caret stands shown.
    QTest::qWait(3 * flashTime / 2);
    EXPECT_EQ(ticks.count, 0);
    EXPECT_TRUE(CaretShown(editor));

    QTest::keyClick(&editor, Qt::Key_B);
    EXPECT_EQ(QApplication::cursorFlashTime(), flashTime);
    EXPECT_TRUE(WaitUntil([&] { return ticks.count >= 1; }, 5000)) << "no blink after a key";
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("ab"));

    ASSERT_TRUE(WaitUntil([] { return QApplication::cursorFlashTime() == 0; }, 5000));
    QTest::mouseClick(editor.viewport(), Qt::LeftButton);
    ticks.count = 0;
    EXPECT_TRUE(WaitUntil([&] { return ticks.count >= 1; }, 5000)) << "no blink after a click";
}

}  // namespace
