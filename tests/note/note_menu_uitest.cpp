/*
 * Runs the note menu as a user does, by mouse and by keyboard, and checks that its items are
 * available. The mouse test walks a table of caption paths, each with a condition that tells when
 * the command has taken effect. The other tests go through the English menu by keys and look for
 * disabled items.
 */
#include <QAction>
#include <QMenu>

#include <functional>

#include "support/menu_driver.h"
#include "support/modal.h"
#include "support/note_fixture.h"

namespace {

using NoteMenuTest = NoteFixture;

TEST_F(NoteMenuTest, EachCaptionClickedRunsItsCommand) {
    struct Case {
        QStringList captions;
        std::function<bool(TfrmPostit*)> done;
    };
    // Each row starts with two notes, so a new or copied note makes three and a discarded one
    // leaves one.
    const Case cases[] = {
        {{"新しいメモ", "新しいメモ"}, [this](auto*) { return Notes().size() == 3; }},
        {{"新しいメモ", "コピーする"}, [this](auto*) { return Notes().size() == 3; }},
        {{"はがす", "捨てる"}, [this](auto*) { return Notes().size() == 1; }},
        {{"前面に表示"}, [](TfrmPostit* n) { return (n->Flags() & nfOnTop) != 0; }},
        {{"ロック", "ロックする"}, [](TfrmPostit* n) { return IsLocked(*n); }},
        {{"ヘルプ..."},
         [this](auto*) {
             const auto& asked = help.requests();
             return asked.size() == 1 && asked[0].command == HELP_INDEX;
         }},
        {{"終了"}, [this](auto*) { return ended == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.captions.join(QStringLiteral(" > ")).toStdString());
        // Every row needs a fresh start: leftover notes would spoil the counts, and earlier help
        // requests or a nonzero ended would spoil the checks for exactly one.
        DestroyNoteWindows();
        help.clear();
        Start();
        ended = 0;
        TfrmPostit* note = MakeNote();
        MakeNote(400, 300);
        ChooseByMouse(note, c.captions);
        EXPECT_TRUE(WaitUntil([&] { return c.done(note); }));
    }
}

TEST_F(NoteMenuTest, TheKeyboardWalksTheMenuInEnglishToo) {
    SetOptions(0x7503 | ofEnglish);
    TfrmPostit* note = MakeNote();
    MakeNote(400, 300);
    QTest::mousePress(EditorOf(note)->viewport(), Qt::RightButton, {}, QPoint(10, 10));
    QMenu* menu = MenuOf(note);
    ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); }));
    // Finding the English caption first makes sure the language option reached this menu before
    // any key is sent.
    ASSERT_NE(Shown(menu, QStringLiteral("New")), nullptr);
    // Down onto "New", Right into its submenu, Return on its first item.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Right);
    QMenu* submenu = menu->findChild<QMenu*>(QStringLiteral("pumPostit_New"));
    ASSERT_NE(submenu, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return submenu->isVisible(); }));
    QTest::keyClick(submenu, Qt::Key_Return);
    EXPECT_TRUE(WaitUntil([&] { return Notes().size() == 3; }));
}

TEST_F(NoteMenuTest, EveryItemHasACommandOrIsShownUnavailable) {
    // Commands that are not part of the program yet; each must be visibly disabled. Every
    // command is there now.
    const QStringList toCome;
    TfrmPostit* note = MakeNote();
    MakeNote(400, 300);
    emit note->Menu().menu()->aboutToShow();
    QStringList disabled;
    // The search is recursive, so it takes in actions nested below the menu. Separators, items
    // that only open a submenu and actions without a name are left out, as they carry no command
    // of their own.
    for (QAction* action : MenuOf(note)->findChildren<QAction*>()) {
        if (!action->isSeparator() && action->menu() == nullptr &&
            !action->objectName().isEmpty() && !action->isEnabled()) {
            disabled << action->objectName();
        }
    }
    disabled.sort();
    QStringList expected = toCome;
    expected.sort();
    EXPECT_EQ(disabled, expected);
    // A disabled item's shortcut does nothing either, also before the menu is made.
    SetAppFlags(afShortCut);
    TfrmPostit* fresh = MakeNote(600, 300);
    // The third note's menu has not been opened, yet Ctrl+N runs, because the command for a new
    // note is available: 2 + 1 notes become 4.
    QTest::keyClick(EditorOf(fresh), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Notes().size(), 4);
}

}  // namespace
