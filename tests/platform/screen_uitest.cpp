/*
 * Checks the list of forms kept by Screen, its search by caption and the screen sizes it reports.
 * Screen is one shared instance, so forms of other tests may still be listed: the tests count from
 * the size they found, or use Among to look at their own widgets only. The order of the list
 * matters throughout, since adding puts a form at the end and activation or MoveToFront puts it
 * first.
 */
#include "platform/screen.h"

#include "core/captions.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The list restricted to the given forms, so forms other tests leave behind do not matter.
QList<QWidget*> Among(const QList<QWidget*>& forms, std::initializer_list<QWidget*> mine) {
    // The result keeps the order of forms, not that of mine, so comparing it with a list checks
    // the order as well as the members.
    QList<QWidget*> result;
    for (QWidget* form : forms) {
        if (std::find(mine.begin(), mine.end(), form) != mine.end()) {
            result << form;
        }
    }
    return result;
}

TEST(ScreenTest, FormsAreAppendedOnceAndLeaveWhenDestroyed) {
    Screen& screen = Screen::instance();
    const int before = screen.FormCount();
    QWidget a;
    QWidget b;
    auto c = std::make_unique<QWidget>();
    screen.AddForm(&a);
    screen.AddForm(&b);
    screen.AddForm(c.get());
    // Adding a again neither lengthens the list nor moves it: three forms are counted after four
    // calls, and a is still at index before. An index below zero or at the count gives null.
    screen.AddForm(&a);
    EXPECT_EQ(screen.FormCount(), before + 3);
    EXPECT_EQ(screen.Forms(before), &a);
    EXPECT_EQ(screen.Forms(before + 2), c.get());
    EXPECT_EQ(screen.Forms(-1), nullptr);
    EXPECT_EQ(screen.Forms(screen.FormCount()), nullptr);

    // Destroying the widget is enough to take it off the list; nobody calls RemoveForm for c. This
    // keeps the list free of dangling pointers.
    c.reset();
    EXPECT_EQ(screen.FormCount(), before + 2);
    EXPECT_EQ(Among(screen.forms(), {&a, &b}), (QList<QWidget*>{&a, &b}));

    screen.RemoveForm(&a);
    EXPECT_EQ(Among(screen.forms(), {&a, &b}), QList<QWidget*>{&b});
    // A removed form is no longer followed: its activation does not bring it back.
    QEvent activate(QEvent::WindowActivate);
    // sendEvent delivers the event before it returns, so the list can be checked at once, without
    // a real window being activated.
    QApplication::sendEvent(&a, &activate);
    EXPECT_FALSE(screen.forms().contains(&a));
}

TEST(ScreenTest, TheActivatedFormMovesToTheFront) {
    Screen& screen = Screen::instance();
    QWidget a;
    QWidget b;
    QWidget c;
    for (QWidget* form : {&a, &b, &c}) {
        form->resize(50, 50);
        screen.AddForm(form);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }

    // Showing may activate on its own; from here on the order is that of the activations.
    for (QWidget* form : {&a, &b, &c, &a}) {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        EXPECT_EQ(screen.Forms(0), form);
    }
    EXPECT_EQ(Among(screen.forms(), {&a, &b, &c}), (QList<QWidget*>{&a, &c, &b}));

    // A form not in the list is not added by its activation.
    QWidget stranger;
    stranger.show();
    stranger.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&stranger));
    EXPECT_FALSE(screen.forms().contains(&stranger));
    EXPECT_EQ(screen.Forms(0), &a);
}

TEST(ScreenTest, FormsAreFoundByTheirExactCaption) {
    Screen& screen = Screen::instance();
    const QString note = QString::fromUtf8(captions::kNote);
    const QString main = QString::fromUtf8(captions::kApplication);
    QWidget first;
    QWidget info;
    QWidget second;
    first.setWindowTitle(note);
    info.setWindowTitle(main);
    second.setWindowTitle(note);
    screen.AddForm(&first);
    screen.AddForm(&info);
    screen.AddForm(&second);
    // The list becomes second, first, info, so the search below must return the notes in list
    // order and not in the order they were added.
    screen.MoveToFront(&second);

    EXPECT_EQ(Among(screen.FormsWithCaption(note), {&first, &info, &second}),
              (QList<QWidget*>{&second, &first}));
    EXPECT_EQ(screen.FormsWithCaption(main), (QList<QWidget*>{&info}));
    EXPECT_TRUE(screen.FormsWithCaption(QStringLiteral("no such window")).isEmpty());

    EXPECT_TRUE(IsNoteCaption(note));
    EXPECT_FALSE(IsNoteCaption(main));
    // A single trailing blank is enough to make the caption a different one.
    EXPECT_FALSE(IsNoteCaption(note + QLatin1Char(' ')));
    EXPECT_FALSE(IsNoteCaption(QString()));
}

TEST(ScreenTest, SizeIsTheVirtualDesktopsUnlessATestSetsIt) {
    Screen& screen = Screen::instance();
    // The virtual geometry spans the screens that form one desktop, so with several monitors it
    // can be larger than the primary screen.
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    EXPECT_EQ(screen.Width(), desktop.width());
    EXPECT_EQ(screen.Height(), desktop.height());
    std::vector<Rect> monitors;
    for (const QScreen* monitor : QGuiApplication::screens()) {
        const QRect area = monitor->geometry();
        monitors.push_back({area.x(), area.y(), area.width(), area.height()});
    }
    ASSERT_FALSE(monitors.empty());
    // The primary screen must come first. For the other monitors only their number is compared,
    // not their order or position.
    EXPECT_EQ(screen.Monitors().front(),
              (Rect{QGuiApplication::primaryScreen()->geometry().x(),
                    QGuiApplication::primaryScreen()->geometry().y(),
                    QGuiApplication::primaryScreen()->geometry().width(),
                    QGuiApplication::primaryScreen()->geometry().height()}));
    EXPECT_EQ(screen.Monitors().size(), monitors.size());

    // A size set by a test is one monitor of that size, and clearing it gives the real ones back.
    screen.SetSizeForTests(1024, 768);
    EXPECT_EQ(screen.Monitors(), (std::vector<Rect>{{0, 0, 1024, 768}}));
    screen.SetSizeForTests(0, 0);
    // The override lives in the shared instance, so it must be cleared here or later tests would
    // see the 1024 by 768 screen.
    EXPECT_EQ(screen.Width(), desktop.width());
    EXPECT_EQ(screen.Monitors().size(), monitors.size());
}

}  // namespace
