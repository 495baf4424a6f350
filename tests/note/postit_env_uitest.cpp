/*
 * Checks that choices made in the settings dialog reach the open notes, the option flags and the
 * files. RunDialog opens the dialog from a note's menu, lets the test change controls and closes
 * it with OK or Cancel; the tests then look at notes other than the one it was opened from as
 * well. Locks, shortcuts, the frame and the place of the data file are covered, along with what
 * Cancel restores.
 */
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>

#include "dialogs/env_window.h"
#include "note/postit_lock.h"
#include "note_rules/frame_rings.h"
#include "note_rules/menu_items.h"
#include "platform/canvas.h"
#include "support/children.h"
#include "support/modal.h"
#include "support/note_fixture.h"
#include "support/sample_records.h"

namespace {

// The settings command run from a note's menu, the dialog driven by the mouse while it is open.
class PostitEnv : public NoteFixture {
  protected:
    // Opens the dialog from note's menu item; act sets controls, then OK (or Cancel) closes it.
    void RunDialog(TfrmPostit* note, std::function<void(TfrmEnv*)> act, bool ok = true) {
        // The reaction must be registered before the item is triggered, because the dialog is
        // modal and has to be operated and closed while it is open. Tests rely on it being closed
        // when RunDialog returns, and read what act stored by reference.
        WhenShown<TfrmEnv>([=](TfrmEnv* dialog) {
            act(dialog);
            QTest::mouseClick(Child<QPushButton>(dialog, ok ? "btnEnv_OK" : "btnEnv_Cancel"),
                              Qt::LeftButton);
        });
        note->Menu().Item(QStringLiteral("pumPostit_Env"))->trigger();
    }
    // The dialog's box of that name ticked or cleared by a click, whatever it was.
    static void SetBox(const TfrmEnv* dialog, const char* name, bool ticked) {
        QCheckBox* box = Child<QCheckBox>(dialog, name);
        // A click toggles the box, so clicking one that already has the wanted state would reverse
        // it.
        if (box->isChecked() != ticked) {
            QTest::mouseClick(box, Qt::LeftButton);
        }
    }
    static bool Enabled(TfrmPostit* note, const char* item) {
        return note->Menu().Item(QString::fromLatin1(item))->isEnabled();
    }
    static QKeySequence Shortcut(TfrmPostit* note, const char* item) {
        return note->Menu().Item(QString::fromLatin1(item))->shortcut();
    }
};

// The order is tied to the keys array in the shortcut test, which pairs entries by index: entry 3,
// pumPostit_BColor, goes with 'B' and entry 8, pumPostit_Close, with 'E'. A new item needs its key
// at the same position.
const char* const kShortcutItems[] = {
    "pumPostit_New_New",     "pumPostit_Del_Del",   "pumPostit_Font",
    "pumPostit_BColor",      "pumPostit_Lock_Lock", "pumPostit_Lock_All",
    "pumPostit_Lock_Unlock", "pumPostit_List",      "pumPostit_Close"};

TEST_F(PostitEnv, TheDialogBelongsToTheNoteIsModalAndIsGoneAfterwards) {
    TfrmPostit* note = MakeNote();
    EXPECT_TRUE(Enabled(note, "pumPostit_Env"));
    QWidget* owner = nullptr;
    bool modal = false;
    QPoint at;
    // The values are copied out while the dialog is open, since it no longer exists once RunDialog
    // returns.
    RunDialog(note, [&](TfrmEnv* dialog) {
        owner = dialog->parentWidget();
        modal = dialog->isModal();
        at = dialog->pos();
    });
    EXPECT_EQ(owner, note);
    EXPECT_TRUE(modal);
    // A dialog of 439 by 358 centred on a screen of 1024 by 768, not on its note: 585 / 2 gives
    // 292 in integer division and 410 / 2 gives 205.
    EXPECT_EQ(at, QPoint((1024 - 439) / 2, (768 - 358) / 2));
    EXPECT_TRUE(note->findChildren<TfrmEnv*>().isEmpty());
}

TEST_F(PostitEnv, ShortcutsAreSetAndRemovedOnEveryOpenNote) {
    TfrmPostit* shown = MakeNote();
    emit shown->Menu().menu()->aboutToShow();  // its items exist
    TfrmPostit* fresh = MakeNote(400, 100);    // its items are made later
    RunDialog(shown, [](TfrmEnv* d) { SetBox(d, "cbxEnv_ShortCut", true); });
    EXPECT_EQ(CurrentAppFlags() & afShortCut, afShortCut);
    const char keys[] = {'N', 'D', 'F', 'B', 'L', 'A', 'U', 'I', 'E'};
    for (TfrmPostit* note : {shown, fresh}) {
        for (std::size_t i = 0; i < std::size(kShortcutItems); ++i) {
            EXPECT_EQ(Shortcut(note, kShortcutItems[i]),
                      QKeySequence(Qt::CTRL | static_cast<Qt::Key>(keys[i])))
                << kShortcutItems[i];
        }
    }

    // Made while shortcuts are on, and its menu is left alone from here on, so that the key press
    // below meets a note whose items were never asked for.
    TfrmPostit* unmade = MakeNote(600, 100);
    RunDialog(fresh, [](TfrmEnv* d) { SetBox(d, "cbxEnv_ShortCut", false); });
    EXPECT_EQ(CurrentAppFlags() & afShortCut, 0u);
    for (TfrmPostit* note : {shown, fresh}) {
        for (const char* item : kShortcutItems) {
            EXPECT_TRUE(Shortcut(note, item).isEmpty()) << item;
        }
    }
    // A note whose menu was never made runs no shortcut either.
    QTest::keyClick(EditorOf(unmade), Qt::Key_N, Qt::ControlModifier);
    // The three notes are shown, fresh and unmade; a shortcut that still ran would have made a
    // fourth.
    EXPECT_EQ(Notes().size(), 3);
}

TEST_F(PostitEnv, ANewEditLockDisablesEditOnlyOnTheLockedNoteAndLeavesItsEditorAsItWas) {
    TfrmPostit* first = MakeNote(100, 100);
    TfrmPostit* second = MakeNote(300, 100);
    TfrmPostit* third = MakeNote(500, 100);
    LockNote(*second, CurrentOptions());  // no edit lock yet: the text stays editable
    RunDialog(third, [](TfrmEnv* d) { SetBox(d, "cbxEnv_LockEdit", true); });
    EXPECT_EQ(CurrentOptions(), 0x7503u | ofEditLock);
    EXPECT_FALSE(Enabled(second, "pumPostit_Edit"));
    EXPECT_FALSE(EditorOf(second)->isReadOnly());
    // The other two notes are not locked, so the new option must not disable any of their
    // top-level items. Entries with a parent belong to submenus and are skipped.
    for (TfrmPostit* note : {first, third}) {
        for (const NoteMenuItem& item : NoteMenuItems()) {
            if (item.parent.empty() && !item.separator) {
                EXPECT_TRUE(note->Menu().Enabled(item.name)) << item.name;
            }
        }
    }

    // Locked under the edit lock, then the lock option cleared: the command comes back, the
    // text stays read-only until the note is unlocked.
    LockNote(*first, CurrentOptions());
    EXPECT_TRUE(EditorOf(first)->isReadOnly());
    RunDialog(second, [](TfrmEnv* d) { SetBox(d, "cbxEnv_LockEdit", false); });
    EXPECT_TRUE(Enabled(first, "pumPostit_Edit"));
    EXPECT_TRUE(Enabled(second, "pumPostit_Edit"));
    EXPECT_TRUE(EditorOf(first)->isReadOnly());
}

TEST_F(PostitEnv, CancelPutsBackWhatTheFileSays) {
    // The file sets one lock option and the shortcuts. The dialog then clears both, so whatever is
    // still set after Cancel was put back.
    const std::string stored = "[Lock]\r\nColorLock=1\r\n[Menu]\r\nShortCut=1\r\n";
    WriteSettings(stored);
    TfrmPostit* note = MakeNote();
    LockNote(*note, CurrentOptions());
    RunDialog(
        note,
        [](TfrmEnv* d) {
            SetBox(d, "cbxEnv_LockColor", false);
            SetBox(d, "cbxEnv_ShortCut", false);
        },
        false);
    EXPECT_EQ(CurrentOptions(), 0x7503u | ofColorLock);
    // afTrayIcon is not named in the file above, so it is on by default.
    EXPECT_EQ(CurrentAppFlags(), afShortCut | afTrayIcon);
    EXPECT_FALSE(Enabled(note, "pumPostit_BColor"));
    EXPECT_EQ(Shortcut(note, "pumPostit_BColor"), QKeySequence(Qt::CTRL | Qt::Key_B));
    // Comparing bytes shows that Cancel left the settings file exactly as it was.
    EXPECT_EQ(ReadBytes(folder.File("petariko.INI")), stored);
}

// Counts the paints a window gets.
class PaintCounter : public QObject {
  public:
    int count() const { return count_; }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count_ += event->type() == QEvent::Paint ? 1 : 0;
        // Returning false passes the event on, so the watched window still paints itself.
        return false;
    }

  private:
    int count_ = 0;
};

TEST_F(PostitEnv, ClearingTheGradientRepaintsEveryNoteWithTheFlatFrame) {
    TfrmPostit* note = MakeNote();
    TfrmPostit* other = MakeNote(400, 100);
    ASSERT_TRUE(WaitUntil([&] { return note->isVisible() && other->isVisible(); }));
    PaintCounter painted;
    // The filter sits on the note the dialog is not opened from, to show that the repaint reaches
    // other notes too.
    other->installEventFilter(&painted);
    // Paints still pending from showing the notes are handled before the count is taken; otherwise
    // they could pass for the repaint being tested.
    QCoreApplication::processEvents();
    const int before = painted.count();
    RunDialog(note, [](TfrmEnv* d) { SetBox(d, "cbxEnv_StyleColor", false); });
    EXPECT_EQ(CurrentOptions() & ofFrameColor, 0u);
    EXPECT_TRUE(WaitUntil([&] { return painted.count() > before; }));
    const QImage shown = other->grab().toImage();
    // The expected pixels come from the frame rules for the same size and colour, so nothing is
    // hard-coded here.
    const DrawnPixels flat =
        PixelsOf(NoteFrameRings(other->width(), other->height(), other->Color(), false, false),
                 other->width(), other->height());
    EXPECT_EQ(FromQColor(shown.pixelColor(2, 20)), flat.at({2, 20}));
    // In a flat frame the outermost pixel and the one two further in have the same colour; a
    // gradient across the frame would make them differ.
    EXPECT_EQ(FromQColor(shown.pixelColor(2, 20)), FromQColor(shown.pixelColor(0, 20)));
    other->removeEventFilter(&painted);
}

TEST_F(PostitEnv, ANewDataFilePlaceIsWrittenAtTheNextSaveAndTheOldFileIsLeftAsItWas) {
    WriteData({SampleRecord({"kept"}, 100, 100)});
    StartAndLoad();
    ASSERT_EQ(Notes().size(), 1);
    // The old file is remembered as bytes, so that even rewriting it with different contents would
    // be noticed.
    const std::string before = ReadBytes(dataPath);
    const QString moved = FilePath(QStringLiteral("moved.dat"));
    RunDialog(Notes().front(), [&](TfrmEnv* d) {
        QTest::mouseClick(Child<QRadioButton>(d, "rbtnEnv_DatCustom"), Qt::LeftButton);
        Child<QLineEdit>(d, "edtEnv_Dat")->setText(moved);
    });
    // OK does not have to write the file at once; the test waits for the next save, with a longer
    // limit than usual.
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(moved.toStdString()); }, 5000));
    EXPECT_EQ(SavedRecords(moved.toStdString()).size(), 1u);
    EXPECT_EQ(ReadBytes(dataPath), before);
}

}  // namespace
