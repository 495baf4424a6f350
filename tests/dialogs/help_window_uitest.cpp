/*
 * Drives the help window and the F1 key with real widgets. The first group of tests sends requests
 * straight to HelpWindow::Request and then looks at the window that HelpWindow::Current returns:
 * its page, its title, its place on the screen and how it closes. The second group presses F1 on
 * controls, menus and a dialog, and reads from the fixture's recorder which command and context
 * number were asked for. Closing may finish only after events have run, so tests wait for Current
 * to become null before they rely on a new window.
 */
#include "dialogs/help_window.h"
#include "dialogs/log_dialog.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>

#include <gtest/gtest.h>

#include "platform/help_context.h"
#include "platform/main_form.h"
#include "platform/screen.h"
#include "support/children.h"
#include "support/modal.h"
#include "support/note_fixture.h"

namespace {

const int kContexts[] = {10, 20, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150};

// Turns a qrc URL into the resource name QFile understands: qrc:/help/ja/140.html has the path
// /help/ja/140.html and is opened as :/help/ja/140.html. A page that cannot be opened is reported
// here and read as empty text.
QString PageText(const QUrl& page) {
    QFile file(QLatin1Char(':') + page.path());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << page.toString().toStdString();
    return QString::fromUtf8(file.readAll());
}

QTextBrowser* Browser(const HelpWindow* window) {
    return Child<QTextBrowser>(window, "brwHelp");
}

QString Shown(const HelpWindow* window) {
    return Browser(window)->source().toString();
}

class HelpWindowTest : public NoteFixture {
  protected:
    void SetUp() override {
        NoteFixture::SetUp();
        HelpWindow::Attach(
            frmInfo->Settings());  // registers the pages; the fixture's recorder is put back below
        // The tests of this class go to HelpWindow::Request through Ask, so they need no help
        // handler on the application.
        Application::instance().SetOnHelp(nullptr);
    }
    void TearDown() override {
        HelpWindow::Request({HELP_QUIT, 0});
        // Waits for the window to be gone before the base fixture is taken down, so that no test
        // starts with the window of the one before it.
        EXPECT_TRUE(WaitUntil([] { return HelpWindow::Current() == nullptr; }));
        NoteFixture::TearDown();
    }
    void Ask(int command, int data) { HelpWindow::Request({command, data}); }
};

TEST_F(HelpWindowTest, EveryContextHasATopicInBothLanguagesAndEveryLinkLeadsToAPage) {
    const QRegularExpression link(QStringLiteral("href=\"([^\"]*)\""));
    for (const bool english : {false, true}) {
        // Per language this holds the contents page and one page for each of the 14 contexts, 15
        // in all.
        std::vector<QUrl> pages{HelpWindow::PageOf(HELP_INDEX, 0, english)};
        for (const int context : kContexts) {
            const QUrl topic = HelpWindow::PageOf(HELP_CONTEXT, context, english);
            EXPECT_TRUE(topic.path().endsWith(QStringLiteral("/%1.html").arg(context)))
                << context << " " << english;
            pages.push_back(topic);
        }
        for (const QUrl& page : pages) {
            const QString text = PageText(page);
            EXPECT_TRUE(text.contains(QStringLiteral("<h2>"))) << page.path().toStdString();
            for (const auto& match : link.globalMatch(text)) {
                // Links are relative, so they resolve against the page they stand on: 100.html on
                // qrc:/help/ja/20.html becomes qrc:/help/ja/100.html. Only the path is looked up,
                // so a fragment after # is not checked.
                const QUrl target = page.resolved(QUrl(match.captured(1)));
                EXPECT_TRUE(QFile::exists(QLatin1Char(':') + target.path()))
                    << page.path().toStdString() << " -> " << match.captured(1).toStdString();
            }
        }
    }
    // A number no window carries shows the contents rather than nothing.
    EXPECT_EQ(HelpWindow::PageOf(HELP_CONTEXT, 999, false),
              HelpWindow::PageOf(HELP_INDEX, 0, false));
}

TEST_F(HelpWindowTest, OneWindowShowsContentsThenTopicsAndClosesOnQuit) {
    Ask(HELP_INDEX, 0);
    HelpWindow* window = HelpWindow::Current();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowType(), Qt::Window);  // an ordinary window, in the task bar
    EXPECT_EQ(Shown(window), QStringLiteral("qrc:/help/ja/index.html"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("ペタリコ for Windows ヘルプ"));
    EXPECT_TRUE(Browser(window)->toPlainText().contains(QStringLiteral("環境設定")));

    Ask(HELP_CONTEXT, 140);
    // The same pointer shows that the open window was reused and only its page changed.
    EXPECT_EQ(HelpWindow::Current(), window);
    EXPECT_EQ(Shown(window), QStringLiteral("qrc:/help/ja/140.html"));
    EXPECT_TRUE(Browser(window)->toPlainText().contains(QStringLiteral("ログイン時に起動する")));

    // Back returns to the contents; Contents comes back from anywhere.
    ASSERT_TRUE(Child<QPushButton>(window, "btnHelp_Back")->isEnabled());
    QTest::mouseClick(Child<QPushButton>(window, "btnHelp_Back"), Qt::LeftButton);
    EXPECT_EQ(Shown(window), QStringLiteral("qrc:/help/ja/index.html"));
    // Leaves the contents again, so that the click on Contents has a page to come back from.
    Ask(HELP_CONTEXT, 50);
    QTest::mouseClick(Child<QPushButton>(window, "btnHelp_Contents"), Qt::LeftButton);
    EXPECT_EQ(Shown(window), QStringLiteral("qrc:/help/ja/index.html"));

    // A window the user closed is made again at the next request.
    window->close();
    ASSERT_TRUE(WaitUntil([] { return HelpWindow::Current() == nullptr; }));
    Ask(HELP_CONTEXT, 110);
    ASSERT_NE(HelpWindow::Current(), nullptr);
    EXPECT_EQ(Shown(HelpWindow::Current()), QStringLiteral("qrc:/help/ja/110.html"));

    Ask(HELP_QUIT, 0);
    EXPECT_TRUE(WaitUntil([] { return HelpWindow::Current() == nullptr; }));
    Ask(HELP_QUIT, 0);  // nothing open: nothing happens
}

// The place is worked out with QRect::center, which rounds down. The first note covers x 400 to
// 599 and y 300 to 379, so its centre is 499, 339; the help window's own centre lies 279, 239 from
// its corner, which gives 220, 100. For the second note the same sum gives 670, 490, past the
// right and bottom edges, so the window is moved back to 464, 288.
TEST_F(HelpWindowTest, OpensCentredOverTheWindowAskedFromAndClosesOnEscapeOrControlW) {
    struct Case {
        QRect from;
        QPoint expected;  // the help window's top-left corner
    };
    // 560 x 480 on the 1024 x 768 screen: over a note in the middle, and kept on the screen
    // over a note near its bottom-right corner.
    const Case cases[] = {{{400, 300, 200, 80}, {499 - 279, 339 - 239}},
                          {{900, 700, 100, 60}, {1024 - 560, 768 - 480}}};
    for (const auto& [from, expected] : cases) {
        for (const QKeySequence& key :
             {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
            TfrmPostit* note = MakeNote(from.x(), from.y());
            note->resize(from.size());
            note->activateWindow();
            // The help window is placed over the active window, so the note must really be active
            // before help is asked for.
            ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == note; }));
            Ask(HELP_INDEX, 0);
            HelpWindow* window = HelpWindow::Current();
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->frameGeometry().topLeft(), expected);
            ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == window; }));
            // The key goes to the text browser inside the window, so closing has to work while the
            // text has the focus.
            QTest::keySequence(Browser(window), key);
            EXPECT_TRUE(WaitUntil([] { return HelpWindow::Current() == nullptr; }))
                << key.toString().toStdString();
            delete note;
        }
    }
}

TEST_F(HelpWindowTest,
       AskedWithNoWindowOfTheProgramActiveItOpensInTheMiddleOfTheMonitorUnderThePointer) {
    Screen::instance().SetMonitorsForTests(
        std::vector<Rect>{{0, 0, 1024, 768}, {1024, 0, 1280, 1024}});
    struct Case {
        QPoint pointer;
        QPoint expected;  // the help window's top-left corner, 560 x 480
    };
    // The pointer chooses the monitor, not the exact place. At 100, 700 it is on the first one and
    // the window opens at 232, 144; at 2000, 50 it is on the second, which starts at x 1024, and
    // the window opens at 1384, 272.
    const Case cases[] = {{{100, 700}, {512 - 280, 384 - 240}},
                          {{2000, 50}, {1024 + 640 - 280, 512 - 240}}};
    for (const auto& [pointer, expected] : cases) {
        QCursor::setPos(pointer);
        ASSERT_EQ(QApplication::activeWindow(), nullptr);
        Ask(HELP_INDEX, 0);
        HelpWindow* window = HelpWindow::Current();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->frameGeometry().topLeft(), expected);
        // Closed before the next round, which again needs no active window and a newly placed one.
        Ask(HELP_QUIT, 0);
        ASSERT_TRUE(WaitUntil([] { return HelpWindow::Current() == nullptr; }));
    }
    // Screen is one shared instance, so the two monitors set up above must be taken away again for
    // the tests that follow.
    Screen::instance().SetMonitorsForTests(std::nullopt);
}

TEST_F(HelpWindowTest, EnglishMenusGiveEnglishHelp) {
    SetOptions(CurrentOptions() | ofEnglish);
    Ask(HELP_CONTEXT, 100);
    ASSERT_NE(HelpWindow::Current(), nullptr);
    EXPECT_EQ(Shown(HelpWindow::Current()), QStringLiteral("qrc:/help/en/100.html"));
    EXPECT_EQ(HelpWindow::Current()->windowTitle(), QStringLiteral("ペタリコ for Windows Help"));
    EXPECT_EQ(Child<QPushButton>(HelpWindow::Current(), "btnHelp_Contents")->text(),
              QStringLiteral("Contents"));
}

TEST_F(HelpWindowTest, LinksOpenOtherTopicsButNothingOutsideTheHelp) {
    Ask(HELP_CONTEXT, 20);
    QTextBrowser* browser = Browser(HelpWindow::Current());
    // Emitting the signal stands in for a click on a link, without having to find the link's
    // position in the text. The relative address resolves against the page shown; the file address
    // below must leave that page in place.
    emit browser->anchorClicked(QUrl(QStringLiteral("100.html")));
    EXPECT_EQ(browser->source().toString(), QStringLiteral("qrc:/help/ja/100.html"));
    emit browser->anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
    EXPECT_EQ(browser->source().toString(), QStringLiteral("qrc:/help/ja/100.html"));
}

TEST_F(HelpWindowTest, HelpAskedFromAModalDialogIsNotBlockedByIt) {
    QDialog dialog;
    QWindow* helpWindow = nullptr;
    // Registered before exec, which does not return until the dialog closes; the callback runs
    // while the dialog is up and ends it with reject. Qt lets a window take input during a modal
    // dialog when the dialog's window is its transient parent, so that link is what is checked.
    WhenShown<QDialog>([&](QDialog* shown) {
        Ask(HELP_CONTEXT, 120);
        helpWindow = HelpWindow::Current()->windowHandle();
        EXPECT_EQ(helpWindow->transientParent(), shown->windowHandle());
        shown->reject();
    });
    dialog.exec();
    // Still null if the callback never ran, in which case its checks would have been skipped
    // silently.
    ASSERT_NE(helpWindow, nullptr);
    Ask(HELP_INDEX, 0);  // no dialog any more: a window of its own again
    EXPECT_EQ(HelpWindow::Current()->windowHandle()->transientParent(), nullptr);
}

// F1 goes through the help seam, which the fixture's recorder stands in for.
class HelpKeyTest : public NoteFixture {};

// The search starts at the control with the focus and moves outwards. The first button has its own
// number, 110; the second has none and gets 130 from its window; the bare window has none at all,
// so the contents are asked for.
TEST_F(HelpKeyTest, FOneAsksForTheContextOfTheFocusedControlOrItsWindow) {
    QWidget window;
    SetHelpContext(&window, 130);
    auto* page = new QWidget(&window);
    auto* button = new QPushButton(QStringLiteral("ＯＫ"), page);
    auto* other = new QPushButton(QStringLiteral("x"), &window);
    SetHelpContext(button, 110);
    QTest::keyClick(button, Qt::Key_F1);
    QTest::keyClick(other, Qt::Key_F1);
    QWidget bare;
    QTest::keyClick(&bare, Qt::Key_F1);
    QTest::keyClick(button, Qt::Key_F1, Qt::ShiftModifier);  // not the help key

    const auto& requests = help.requests();
    // Four key presses but three requests, because F1 with Shift asks for nothing.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].command, HELP_CONTEXT);
    EXPECT_EQ(requests[0].data, 110);
    EXPECT_EQ(requests[1].data, 130);  // from its window
    EXPECT_EQ(requests[2].command, HELP_INDEX);
}

TEST_F(HelpKeyTest, OnANoteItsMenuAndItsItems) {
    TfrmPostit* note = MakeNote();
    QTest::keyClick(EditorOf(note), Qt::Key_F1);
    QMenu menu;
    SetHelpContext(&menu, 20);
    QAction* lock = menu.addAction(QStringLiteral("ロック"));
    lock->setData(100);
    QTest::keyClick(&menu, Qt::Key_F1);
    menu.setActiveAction(lock);
    // With an item highlighted, the number in the item's data, 100, wins over the menu's own 20.
    QTest::keyClick(&menu, Qt::Key_F1);

    const auto& requests = help.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].data, kNoteHelpContext);
    EXPECT_EQ(requests[1].data, 20);
    EXPECT_EQ(requests[2].data, 100);
}

TEST_F(HelpKeyTest, TheHistoryDialogAsksForItsTopic) {
    TfrmLog dialog(nullptr, frmInfo->Settings());
    dialog.show();
    // The key is pressed on the list inside the dialog, where the user's focus would be, not on
    // the dialog itself.
    QTest::keyClick(Child<QWidget>(&dialog, "cmbLog_Select"), Qt::Key_F1);
    ASSERT_EQ(help.requests().size(), 1u);
    EXPECT_EQ(help.requests()[0].command, HELP_CONTEXT);
    EXPECT_EQ(help.requests()[0].data, 120);
}

}  // namespace
