/*
 * Checks where the keyboard goes when a dialog closes: to the window it was opened from, or to the
 * form used last if that window is gone. The fixture registers two shown forms with Screen, which
 * keeps their order of use.
 */
#include "platform/focus_return.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include "platform/screen.h"
#include "support/modal.h"

namespace {

class FocusReturnTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ReturnKeyboardOnClose(qApp);
        for (auto& form : forms_) {
            form = std::make_unique<QWidget>();
            Screen::instance().AddForm(form.get());
            form->show();
        }
    }

    static bool Activate(QWidget* window) {
        window->activateWindow();
        // Activation arrives through the window system, so it is waited for.
        return WaitUntil([&] { return QApplication::activeWindow() == window; });
    }

    std::unique_ptr<QWidget> forms_[2];
};

TEST_F(FocusReturnTest, AClosedWindowGivesTheKeyboardToTheWindowItWasOpenedFrom) {
    QWidget* used = forms_[0].get();
    QWidget* opener = forms_[1].get();
    ASSERT_TRUE(Activate(used));
    ASSERT_TRUE(Activate(opener));
    QDialog dialog;
    dialog.show();
    ASSERT_TRUE(Activate(&dialog));
    ASSERT_TRUE(Activate(used));  // the user went on in another window before coming back
    ASSERT_TRUE(Activate(&dialog));
    dialog.hide();
    // The opener wins although the other form was active more recently.
    EXPECT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == opener; }));
}

TEST_F(FocusReturnTest, WhenTheOpenerIsGoneTheFormUsedLastGetsIt) {
    QWidget* used = forms_[0].get();
    ASSERT_TRUE(Activate(forms_[1].get()));
    QDialog dialog;
    dialog.show();
    ASSERT_TRUE(Activate(&dialog));
    // Sets the order that decides once the opener is destroyed below.
    Screen::instance().MoveToFront(used);
    forms_[1].reset();
    dialog.hide();
    EXPECT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == used; }));
}

}  // namespace
