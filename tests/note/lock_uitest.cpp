/*
 * Checks what locking a note does to its menu and its editor under different lock options. Each
 * test sets options, makes notes, triggers menu items through Choose and then reads back captions,
 * enabled states, text and dialog requests. LockCaption and DisabledItems first emit aboutToShow,
 * so they see the menu as a user opening it would. The order of setting options and locking
 * matters, and several tests change the options in between on purpose.
 */
#include <QAction>
#include <QMenu>

#include "note/postit_lock.h"
#include "note/postit_look.h"
#include "support/note_fixture.h"

namespace {

const char* const kLockItems[] = {"pumPostit_Edit", "pumPostit_Font",  "pumPostit_BColor",
                                  "pumPostit_Del",  "pumPostit_Image", "pumPostit_Top"};

class Lock : public NoteFixture {
  protected:
    // The name must be one the menu has, because callers use the returned action at once; a failed
    // lookup is reported with that name.
    static QAction* Item(TfrmPostit* note, const char* name) {
        QAction* item = note->Menu().Item(QString::fromLatin1(name));
        EXPECT_NE(item, nullptr) << name;
        return item;
    }
    static void Choose(TfrmPostit* note, const char* name) { Item(note, name)->trigger(); }
    // The caption of the lock item as the menu shows it when it opens.
    static QString LockCaption(TfrmPostit* note) {
        emit note->Menu().menu()->aboutToShow();
        return Item(note, "pumPostit_Lock_Lock")->text();
    }
    // Which of the six items that the locks govern are disabled.
    static QStringList DisabledItems(TfrmPostit* note) {
        emit note->Menu().menu()->aboutToShow();
        QStringList disabled;
        for (const char* name : kLockItems) {
            if (!Item(note, name)->isEnabled()) {
                disabled << QString::fromLatin1(name);
            }
        }
        // Sorting makes the result independent of the order in kLockItems, so a list it is
        // compared with has to be sorted too.
        disabled.sort();
        return disabled;
    }
    // A second note, so that the peel-off submenu is not disabled for being the last one.
    void SecondNote() { MakeNote(400, 400); }
};

// With no lock option set, a locked note changes only its state and caption: all six items stay
// enabled and typed text still arrives.
TEST_F(Lock, TheDefaultOptionsLeaveTheMenuAndTheTextFree) {
    TfrmPostit* note = MakeNote();
    SecondNote();
    EXPECT_EQ(LockCaption(note), QStringLiteral("ロックする"));
    Choose(note, "pumPostit_Lock_Lock");
    EXPECT_TRUE(IsLocked(*note));
    EXPECT_EQ(LockCaption(note), QStringLiteral("解除する"));
    EXPECT_EQ(DisabledItems(note), QStringList());
    EXPECT_FALSE(EditorOf(note)->isReadOnly());
    QTest::keyClicks(EditorOf(note), QStringLiteral("abc"));
    EXPECT_EQ(note->Text(), QStringLiteral("abc"));

    // The language changes while the note is locked, so the next opening must already give the
    // English caption for unlocking.
    SetOptions(CurrentOptions() | ofEnglish);
    EXPECT_EQ(LockCaption(note), QStringLiteral("Unlock"));
    Choose(note, "pumPostit_Lock_Lock");
    EXPECT_FALSE(IsLocked(*note));
    EXPECT_EQ(LockCaption(note), QStringLiteral("Lock"));
}

TEST_F(Lock, TheEditLockMakesTheTextReadOnlyAndRefusesTheToggle) {
    // The option has to be set before the lock is taken, since the editor turns read-only at the
    // moment of locking.
    SetOptions(CurrentOptions() | ofEditLock);
    TfrmPostit* note = MakeNote();
    SecondNote();
    note->SetText(QStringLiteral("kept"));
    Choose(note, "pumPostit_Lock_Lock");

    EXPECT_TRUE(EditorOf(note)->isReadOnly());
    EXPECT_EQ(DisabledItems(note), QStringList{QStringLiteral("pumPostit_Edit")});
    QTest::keyClicks(EditorOf(note), QStringLiteral("xyz"));
    EXPECT_EQ(note->Text(), QStringLiteral("kept"));
    // A double click in the text is another way to the toggle, and it must be refused as well.
    QTest::mouseDClick(EditorOf(note)->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(IsStuck(*note));
    // The handler tests the lock itself, whatever reaches it.
    pumPostit_EditClick(*note);
    EXPECT_FALSE(IsStuck(*note));
}

TEST_F(Lock, UnlockingEnablesAllSixItemsWhateverDisabledThem) {
    SetOptions(CurrentOptions() |
               (ofEditLock | ofDeleteLock | ofColorLock | ofFontLock | ofImageLock | ofBringLock));
    TfrmPostit* note = MakeNote();
    SecondNote();
    Choose(note, "pumPostit_Lock_Lock");
    QStringList all;
    for (const char* name : kLockItems) {
        all << QString::fromLatin1(name);
    }
    all.sort();
    EXPECT_EQ(DisabledItems(note), all);
    EXPECT_TRUE(EditorOf(note)->isReadOnly());

    // Two of the options that disabled items are gone by the time of unlocking. The empty list
    // below shows that unlocking does not go by the current options, which would leave the font
    // and top items disabled.
    SetOptions(CurrentOptions() & (~(ofFontLock | ofBringLock)));  // options changed meanwhile
    Choose(note, "pumPostit_Lock_Lock");
    EXPECT_FALSE(IsLocked(*note));
    EXPECT_EQ(DisabledItems(note), QStringList());
    EXPECT_FALSE(EditorOf(note)->isReadOnly());

    // The note is already unlocked here and the item is disabled by hand, yet UnlockNote must
    // still enable it. The state is read directly, without aboutToShow, so that opening the menu
    // cannot be what enabled it.
    Item(note, "pumPostit_Top")->setEnabled(false);
    UnlockNote(*note);
    EXPECT_TRUE(Item(note, "pumPostit_Top")->isEnabled());
}

TEST_F(Lock, LockAllAndUnlockAllReachEveryNote) {
    SetOptions(CurrentOptions() | (ofFontLock | ofColorLock));
    TfrmPostit* first = MakeNote(100, 100);
    TfrmPostit* second = MakeNote(200, 200);
    TfrmPostit* third = MakeNote(300, 300);
    Choose(third, "pumPostit_Lock_Lock");  // already locked: locked again, nothing else

    Choose(second, "pumPostit_Lock_All");
    // In sorted order, as DisabledItems returns them.
    const QStringList barred{QStringLiteral("pumPostit_BColor"), QStringLiteral("pumPostit_Font")};
    for (TfrmPostit* note : {first, second, third}) {
        EXPECT_TRUE(IsLocked(*note));
        EXPECT_EQ(DisabledItems(note), barred);
        EXPECT_EQ(LockCaption(note), QStringLiteral("解除する"));
    }

    Choose(first, "pumPostit_Lock_Unlock");
    for (TfrmPostit* note : {first, second, third}) {
        EXPECT_FALSE(IsLocked(*note));
        EXPECT_EQ(DisabledItems(note), QStringList());
        EXPECT_EQ(LockCaption(note), QStringLiteral("ロックする"));
    }
}

TEST_F(Lock, ABarredCommandAsksNoDialog) {
    TfrmPostit* note = MakeNote();
    SecondNote();
    Choose(note, "pumPostit_Lock_Lock");  // font and colour items stay enabled
    // The options come after the lock and the menu is not opened again, so both items are still
    // enabled. That matters because a disabled QAction ignores trigger(), and the test would then
    // say nothing about the handlers.
    SetOptions(CurrentOptions() | (ofFontLock | ofColorLock));
    const NoteFont font = note->Font();
    const ColorValue color = note->Color();

    Choose(note, "pumPostit_Font");
    Choose(note, "pumPostit_BColor");
    EXPECT_TRUE(dialogs.requests().empty());
    EXPECT_EQ(note->Font(), font);
    EXPECT_EQ(note->Color(), color);

    // Unlocked, the same commands ask.
    Choose(note, "pumPostit_Lock_Lock");
    // Both lock options are still set, so the requests now counted show that an option bars a
    // command only while the note is locked.
    Choose(note, "pumPostit_Font");
    Choose(note, "pumPostit_BColor");
    ASSERT_EQ(dialogs.requests().size(), 2u);
    EXPECT_EQ(dialogs.requests()[0].kind, ScriptedDialogs::Request::Font);
    EXPECT_EQ(dialogs.requests()[1].kind, ScriptedDialogs::Request::Color);
}

}  // namespace
