/*
 * Drives the tray object through its menu, tooltip, commands and settings switch, and checks the
 * effect on real note windows. The fixture builds a fresh tray over the settings for each test,
 * and the tests change state through the base fixture's helpers and then read it back from the
 * tray or the notes. Several expectations rest on the order of use kept by Screen, which the tests
 * set explicitly with MoveToFront.
 */
#include "app/note_tray.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

#include <memory>

#include "note_rules/tray_menu.h"
#include "support/modal.h"
#include "support/note_fixture.h"

namespace {

class TrayIcon : public NoteFixture {
  protected:
    void SetUp() override {
        NoteFixture::SetUp();
        // The base set-up has to run first, as the tray is built from the settings reached through
        // frmInfo.
        tray = std::make_unique<NoteTray>(frmInfo->Settings());
    }
    void TearDown() override {
        // Reverse of the set-up: the tray goes before the base fixture takes down what it was
        // built on.
        tray.reset();
        NoteFixture::TearDown();
    }

    QStringList Captions() {
        // Qt emits this just before a menu opens; emitting it by hand runs the connected slots
        // without popping the menu up, so the captions read below are those a user would see.
        emit tray->Menu()->aboutToShow();
        QStringList captions;
        for (QAction* action : tray->Menu()->actions()) {
            if (!action->isSeparator()) {
                captions << action->text();
            }
        }
        return captions;
    }

    std::unique_ptr<NoteTray> tray;
};

TEST_F(TrayIcon, CaptionsFollowTheMenuLanguage) {
    EXPECT_EQ(Captions(), (QStringList{"新しいメモ", "すべてのメモを前面に", "メモの一覧...",
                                       "環境設定...", "ヘルプ...", "バージョン情報...", "終了"}));
    // The flag is added to the options already set, and the same tray is kept, so its existing
    // menu must switch language.
    SetOptions(CurrentOptions() | ofEnglish);
    EXPECT_EQ(Captions().front(), "New");
    EXPECT_EQ(Captions().back(), "Exit");
}

TEST_F(TrayIcon, ToolTipCountsTheNotes) {
    TfrmPostit* first = MakeNote();
    EXPECT_TRUE(WaitUntil([&] { return tray->Icon()->toolTip().endsWith("(メモ 1 枚)"); }))
        << tray->Icon()->toolTip().toStdString();
    MakeNote(300, 300);
    EXPECT_TRUE(WaitUntil([&] { return tray->Icon()->toolTip().endsWith("(メモ 2 枚)"); }));
    first->Peel();
    EXPECT_TRUE(WaitUntil([&] { return tray->Icon()->toolTip().endsWith("(メモ 1 枚)"); }))
        << tray->Icon()->toolTip().toStdString();
}

TEST_F(TrayIcon, CommandsActForTheNoteUsedLast) {
    TfrmPostit* other = MakeNote(100, 100);
    TfrmPostit* used = MakeNote(400, 300);
    Screen::instance().MoveToFront(used);

    tray->Run(TrayCommand::NewNote);
    ASSERT_EQ(Notes().size(), 3);
    // Leaving out the two known notes leaves the new one: expected at (410, 310), where starting
    // from the other note would give (110, 110).
    for (const TfrmPostit* note : Notes()) {
        if (note != used && note != other) {
            // As from that note's own menu: the new note comes just below and right of it.
            EXPECT_EQ(note->pos(), used->pos() + QPoint(10, 10));
        }
    }

    tray->Run(TrayCommand::Help);
    EXPECT_EQ(help.requests().size(), 1U);

    tray->Run(TrayCommand::NoteList);
    QWidget* shown = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("frmNoteList") && widget->isVisible()) {
            shown = widget;
        }
    }
    ASSERT_NE(shown, nullptr);
    delete shown;

    tray->Run(TrayCommand::Exit);
    EXPECT_EQ(ended, 1);
}

TEST_F(TrayIcon, RaisingAllActivatesTheNoteUsedLast) {
    MakeNote(100, 100);
    TfrmPostit* used = MakeNote(400, 300);
    Screen::instance().MoveToFront(used);
    NoteTray::RaiseAllNotes();
    EXPECT_TRUE(WaitUntil([&] { return used->isActiveWindow(); }));
}

// Records the order in which windows are raised.
class Raises : public QObject {
  public:
    QList<QObject*> order;

  protected:
    // Only records: the base filter returns false, so the event still reaches the note.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ZOrderChange) {
            order << watched;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Each note goes on top of those used before it, so that the one used last ends on top and the
// stacking below it follows the form list.
TEST_F(TrayIcon, RaisingAllStacksTheNotesInTheOrderOfUse) {
    TfrmPostit* first = MakeNote(100, 100);
    TfrmPostit* second = MakeNote(200, 150);
    TfrmPostit* third = MakeNote(300, 200);
    Screen::instance().MoveToFront(third);
    Screen::instance().MoveToFront(first);
    Screen::instance().MoveToFront(second);
    const QList<TfrmPostit*> used = Notes();
    // Most recently used first: moving third, first, then second to the front gives second, first,
    // third.
    ASSERT_EQ(used, (QList<TfrmPostit*>{second, first, third}));
    Raises raises;
    for (TfrmPostit* note : used) {
        note->installEventFilter(&raises);
    }
    NoteTray::RaiseAllNotes();
    EXPECT_EQ(raises.order, (QList<QObject*>{third, first, second}));
}

TEST_F(TrayIcon, FollowsTheTraySwitchOfTheSettings) {
    SetAppFlags(afTrayIcon | afShortCut);
    EXPECT_TRUE(tray->Wanted());
    // Only the tray flag differs from the set above, so the change in Wanted() comes from it
    // alone.
    SetAppFlags(afShortCut);
    EXPECT_FALSE(tray->Wanted());
    EXPECT_FALSE(tray->Icon()->isVisible());
}

}  // namespace
