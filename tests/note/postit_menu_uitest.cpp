/*
 * Opens a note's context menu by mouse and by key, runs its commands and checks what becomes of
 * the notes. Small helpers find a menu item by its name and read or trigger it; other steps call a
 * command's handler directly, which also reaches handlers whose item is disabled. Options,
 * application flags, the list of notes and the scripted dialogs belong to the surroundings that
 * the tests share with the notes, so a test sets them up before the step that depends on them.
 * Where captions or enabled states must follow a change, the test emits aboutToShow first, as
 * opening the menu would.
 */
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "note/postit_lock.h"
#include "note/postit_look.h"
#include "note/postit_peel.h"
#include "note/postit_record.h"
#include "support/modal.h"
#include "support/note_fixture.h"
#include "support/note_parts.h"

namespace {

using PostitMenu = NoteFixture;

// Reads the caption as the item holds it now. After a change of state or options the caller emits
// aboutToShow first, or it may read the caption of the state before.
QString Caption(TfrmPostit* note, const char* item) {
    return note->Menu().Item(QString::fromLatin1(item))->text();
}

bool Enabled(TfrmPostit* note, const char* item) {
    return note->Menu().Item(QString::fromLatin1(item))->isEnabled();
}

// Goes through the QAction, so the link between the item and its handler is tested along with the
// handler. Calls such as pumPostit_EditClick skip that link.
void Trigger(TfrmPostit* note, const char* item) {
    note->Menu().Item(QString::fromLatin1(item))->trigger();
}

// Types into whatever has the keyboard focus, as the keyboard does.
void Type(const QString& text) {
    // A fatal assertion leaves just this function, not the calling test, but it keeps keyClicks
    // from being handed a null widget.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), text);
}

bool Activate(QWidget* window) {
    // The window system may grant activation later, so the result is waited for; false means the
    // window did not become active in time.
    window->activateWindow();
    return WaitUntil([window] { return QApplication::activeWindow() == window; });
}

TEST_F(PostitMenu, TheEditCommandOnAnotherNoteTakesTheKeyboardThere) {
    TfrmPostit* a = MakeNote(100, 100);
    TfrmPostit* b = MakeNote(400, 100);
    // The other note starts stuck, so the command has to bring back its editor as well as move the
    // activation.
    pumPostit_EditClick(*b);  // stuck
    ASSERT_TRUE(Activate(a));
    EditorOf(a)->setFocus();
    a->SetText(QStringLiteral("A"));

    Trigger(b, "pumPostit_Edit");
    ASSERT_TRUE(WaitUntil([b] { return QApplication::activeWindow() == b; }));
    Type(QStringLiteral("K"));
    EXPECT_EQ(b->Text(), QStringLiteral("K"));
    // The text put in before is still alone here, which shows that the key did not also reach the
    // note that had the focus.
    EXPECT_EQ(a->Text(), QStringLiteral("A"));
}

TEST_F(PostitMenu, CaptionsFollowTheStateAndTheLanguage) {
    TfrmPostit* plain = MakeNote();
    TfrmPostit* marked = MakeNote();
    // One note is stuck, topmost and locked, the other none of these, so each of the three
    // captions is seen in both of its forms.
    pumPostit_EditClick(*marked);
    pumPostit_TopClick(*marked);
    LockNote(*marked, CurrentOptions());

    struct Case {
        bool english;
        TfrmPostit* note;
        const char *edit, *lock, *top;
    };
    const Case cases[] = {
        {false, marked, "編集する", "解除する", "普通に表示"},
        {false, plain, "貼る", "ロックする", "前面に表示"},
        {true, marked, "Edit", "Unlock", "Normal"},
        {true, plain, "Stick", "Lock", "Bring To Top"},
    };
    for (const Case& c : cases) {
        SetOptions(c.english ? (0x7503 | ofEnglish) : 0x7503);
        // Stands in for opening the menu: captions are brought up to date at this signal, so
        // changing the options alone would not be enough for the checks below.
        emit c.note->Menu().menu()->aboutToShow();
        EXPECT_EQ(Caption(c.note, "pumPostit_Edit"), QString::fromUtf8(c.edit));
        EXPECT_EQ(Caption(c.note, "pumPostit_Lock_Lock"), QString::fromUtf8(c.lock));
        EXPECT_EQ(Caption(c.note, "pumPostit_Top"), QString::fromUtf8(c.top));
    }
    // The last case left English on and refreshed this note's menu, so these captions can be read
    // without another signal.
    EXPECT_EQ(Caption(plain, "pumPostit_Image_Just"), QStringLiteral("Image Size"));
    EXPECT_EQ(Caption(plain, "pumPostit_Ver"), QStringLiteral("Version..."));
    SetOptions(0x7503);
    emit plain->Menu().menu()->aboutToShow();
    EXPECT_EQ(Caption(plain, "pumPostit_Ver"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報..."));
    EXPECT_EQ(Caption(plain, "pumPostit_Del_Log"), QStringLiteral("履歴を残す"));
    EXPECT_EQ(plain->Menu().Item(QStringLiteral("pumPostit_Del_Log"))->data().toInt(), 70);
    // Captions are rewritten for state and language; the separators must come through that with no
    // text and stay disabled.
    for (const char* name : {"pumPostit_Break1", "pumPostit_Break2"}) {
        QAction* separator = plain->Menu().Item(QString::fromLatin1(name));
        EXPECT_TRUE(separator->isSeparator()) << name;
        EXPECT_FALSE(separator->isEnabled()) << name;
        EXPECT_TRUE(separator->text().isEmpty()) << name;
    }
}

TEST_F(PostitMenu, PeelOffIsOfferedOnlyWhileAnotherNoteRemains) {
    TfrmPostit* first = MakeNote();
    emit first->Menu().menu()->aboutToShow();
    EXPECT_FALSE(Enabled(first, "pumPostit_Del"));

    TfrmPostit* second = MakeNote();
    // The item was disabled when the menu was last prepared, with one note. It has to be worked
    // out again at each opening, since notes come and go in between.
    emit first->Menu().menu()->aboutToShow();
    EXPECT_TRUE(Enabled(first, "pumPostit_Del"));

    SetOptions(CurrentOptions() | (ofDeleteLock));
    // The delete lock acts on locked notes, so the note needs both the option and the lock before
    // its item is disabled.
    LockNote(*second, CurrentOptions());
    emit second->Menu().menu()->aboutToShow();
    EXPECT_FALSE(Enabled(second, "pumPostit_Del"));
}

TEST_F(PostitMenu, TheRightButtonOpensTheMenuAnywhere) {
    TfrmPostit* note = MakeNote();
    // A text edit receives its mouse events through its viewport, so the press is sent there and
    // not to the editor widget.
    QTest::mousePress(EditorOf(note)->viewport(), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_TRUE(MenuOf(note)->isVisible());
    MenuOf(note)->hide();

    // Sticking hides the editor and puts the face in its place, which has to open the menu by
    // itself.
    pumPostit_EditClick(*note);
    QTest::mousePress(FaceOf(note), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_TRUE(MenuOf(note)->isVisible());
    MenuOf(note)->hide();

    // This point lies on the frame, outside the editor and the face, so the note's own window gets
    // the press.
    QTest::mousePress(note, Qt::RightButton, {}, QPoint(1, 1));
    EXPECT_TRUE(MenuOf(note)->isVisible());
    MenuOf(note)->hide();
}

TEST_F(PostitMenu, TheMenuKeyAndShiftF10OpenTheMenuAtTheCaretOrTheCorner) {
    TfrmPostit* note = MakeNote(200, 150);
    note->SetText(QStringLiteral("one\ntwo"));
    QPlainTextEdit* editor = EditorOf(note);
    // With the caret at the end of the second line, its position differs from the corner of the
    // editor, so a menu opened at the corner would fail the check below.
    QTextCursor end = editor->textCursor();
    end.movePosition(QTextCursor::End);
    editor->setTextCursor(end);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Case& c : {Case{Qt::Key_Menu, {}}, Case{Qt::Key_F10, Qt::ShiftModifier}}) {
        QTest::keyClick(editor, c.key, c.modifiers);
        QMenu* menu = MenuOf(note);
        ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); })) << c.key;
        // The caret's rectangle is in viewport coordinates, hence the mapping through the
        // viewport. The menu starts at the caret's lower left and leaves the line readable.
        EXPECT_EQ(menu->pos(), editor->viewport()->mapToGlobal(editor->cursorRect().bottomLeft()));
        EXPECT_EQ(menu->activeAction(), nullptr);
        EXPECT_FALSE(menu->actions().front()->menu()->isVisible());  // no submenu opens by itself
        menu->hide();
    }
    EXPECT_EQ(editor->toPlainText(), "one\ntwo");  // the keys typed nothing

    pumPostit_EditClick(*note);
    // A stuck note shows no caret, so the menu falls back to the top left corner of the note.
    QTest::keyClick(note, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(WaitUntil([&] { return MenuOf(note)->isVisible(); }));
    EXPECT_EQ(MenuOf(note)->pos(), note->mapToGlobal(QPoint(0, 0)));
    MenuOf(note)->hide();

    // F10 alone and Ctrl+Menu are left to others.
    QTest::keyClick(note, Qt::Key_F10);
    QTest::keyClick(note, Qt::Key_Menu, Qt::ControlModifier);
    EXPECT_FALSE(MenuOf(note)->isVisible());
}

TEST_F(PostitMenu, AMenuOpenedByKeyIsDrivenByKeys) {
    TfrmPostit* note = MakeNote();
    QTest::keyClick(EditorOf(note), Qt::Key_Menu);
    QMenu* menu = MenuOf(note);
    ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); }));
    // 新しいメモ > 新しいメモ: Down selects the first item.
    QTest::keyClick(menu, Qt::Key_Down);
    // Right opens the submenu of the item that Down selected and moves the selection into it, so
    // Return below runs the submenu's first item.
    QTest::keyClick(menu, Qt::Key_Right);
    QMenu* submenu = menu->actions().front()->menu();
    ASSERT_TRUE(WaitUntil([&] { return submenu->isVisible(); }));
    QTest::keyClick(submenu, Qt::Key_Return);
    EXPECT_TRUE(WaitUntil([&] { return Notes().size() == 2; }));
}

TEST_F(PostitMenu, ShortcutsWinOverTheEditorsKeys) {
    SetAppFlags(afShortCut);
    TfrmPostit* note = MakeNote();
    note->SetText(QStringLiteral("text"));
    // The editor has its own use for this key. The lock together with the empty selection shows
    // that the shortcut took the key and the editor did not see it.
    QTest::keyClick(EditorOf(note), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(IsLocked(*note));  // Ctrl+A locks all instead of selecting all
    EXPECT_FALSE(EditorOf(note)->textCursor().hasSelection());

    QTest::keyClick(EditorOf(note), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Notes().size(), 2);

    pumPostit_EditClick(*note);
    // Stuck, the note has no visible editor to take keys, so the key is sent to the window itself
    // and must still find the shortcut.
    QTest::keyClick(note, Qt::Key_U, Qt::ControlModifier);
    EXPECT_FALSE(IsLocked(*note));
}

TEST_F(PostitMenu, AShortcutRunsOnlyWhileItsItemIsEnabledAlsoBeforeTheMenuIsMade) {
    SetAppFlags(afShortCut);
    // Reading an item makes the menu. In the first pass nothing reads one before the keys are
    // pressed, so the shortcut must judge the enabled state without a menu; in the second pass the
    // menu already exists.
    for (const bool menuMade : {false, true}) {
        SCOPED_TRACE(menuMade);
        SetOptions(CurrentOptions() | ofFontLock);
        TfrmPostit* note = MakeNote();
        LockNote(*note, CurrentOptions());
        if (menuMade) {
            EXPECT_FALSE(Enabled(note, "pumPostit_Font"));
        }
        // Drops the request recorded in the pass before, which would otherwise be counted in this
        // one.
        dialogs.clear();
        QTest::keyClick(EditorOf(note), Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(dialogs.requests().empty());

        QTest::keyClick(EditorOf(note), Qt::Key_L, Qt::ControlModifier);  // unlocks
        EXPECT_FALSE(IsLocked(*note));
        QTest::keyClick(EditorOf(note), Qt::Key_F, Qt::ControlModifier);
        // Exactly one request: the key pressed while locked left nothing behind that runs after
        // the unlocking.
        ASSERT_EQ(dialogs.requests().size(), 1u);
        EXPECT_EQ(dialogs.requests()[0].kind, ScriptedDialogs::Request::Font);
        EXPECT_TRUE(Enabled(note, "pumPostit_Font"));
    }
}

// Kept outside the test because CountPeel is a plain function and cannot capture a local counter.
// The test sets it to 0 before each count.
int peelRuns = 0;
void CountPeel(TfrmPostit&) {
    ++peelRuns;
}
constexpr NoteCommand kCountedPeel[] = {{"pumPostit_Del_Del", &CountPeel}};

// Ctrl+D belongs to an item of the はがす submenu, which the delete lock disables: the command
// is not even asked while its submenu is disabled, whatever the item itself says.
TEST_F(PostitMenu, AShortcutRunsNothingWhileItsSubmenuIsDisabled) {
    SetAppFlags(afShortCut);
    SetOptions(CurrentOptions() | ofDeleteLock);
    // A second note has to exist, since peeling is not offered for a last one; with it, the delete
    // lock is the one reason left for the disabled submenu.
    MakeNote(400, 300);
    for (const bool menuMade : {false, true}) {
        SCOPED_TRACE(menuMade);
        auto* note = new TfrmPostit(kCountedPeel, frmInfo->Settings());
        note->show();
        LockNote(*note, CurrentOptions());
        if (menuMade) {
            EXPECT_FALSE(Enabled(note, "pumPostit_Del"));
            // The item itself stays enabled under its disabled parent, so a check of the item
            // alone would wrongly let the shortcut through.
            EXPECT_TRUE(Enabled(note, "pumPostit_Del_Del"));
        }
        peelRuns = 0;
        QTest::keyClick(EditorOf(note), Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(peelRuns, 0);

        UnlockNote(*note);
        // The same key now runs the command once, which proves that the 0 above came from the
        // disabled submenu and not from a missing shortcut.
        QTest::keyClick(EditorOf(note), Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(peelRuns, 1);
        delete note;
    }
}

TEST_F(PostitMenu, WithoutTheShortcutOptionTheEditorKeepsItsKeys) {
    TfrmPostit* note = MakeNote();
    note->SetText(QStringLiteral("text"));
    // The counterpart of the shortcut test: with the option off, Ctrl+A has its usual meaning in a
    // text edit and selects the text.
    QTest::keyClick(EditorOf(note), Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(IsLocked(*note));
    EXPECT_TRUE(EditorOf(note)->textCursor().hasSelection());
}

TEST_F(PostitMenu, NewNoteTakesTheDefaultsBesideItsNote) {
    WriteFile(QStringLiteral("petariko.INI"),
              "[NewMemo]\r\nWidth=150\r\nHeight=0x40\r\nColor=255\r\nFontBold=1\r\n");
    TfrmPostit* note = MakeNote(100, 200);
    Trigger(note, "pumPostit_New_New");
    ASSERT_EQ(Notes().size(), 2);
    // Picks whichever note is not the one the command ran on, without relying on the order of the
    // list.
    TfrmPostit* made = Notes().contains(note) && Notes()[0] == note ? Notes()[1] : Notes()[0];
    // The new note lies 10 to the right of and 10 below its note, 100 + 10 and 200 + 10, and the
    // height 0x40 is read as hexadecimal, 64.
    EXPECT_EQ(made->geometry(), QRect(110, 210, 150, 64));
    EXPECT_EQ(made->Color(), 255u);
    EXPECT_TRUE(made->Font().style.bold);
    EXPECT_EQ(made->Flags(), nfBold);
    EXPECT_TRUE(made->isVisible());
}

TEST_F(PostitMenu, CopiesAreWhatTheyCopy) {
    // The screen is 1024 wide. The copy starts at 1010 and ends at 1130, past the right edge, and
    // is not moved back.
    TfrmPostit* note = MakeNote(1000, 300);
    note->resize(120, 90);
    note->SetColor(0x00FF00);
    note->SetText(QStringLiteral("line one\nline two"));
    pumPostit_EditClick(*note);
    pumPostit_TopClick(*note);
    SetOptions(CurrentOptions() | (ofFontLock));
    LockNote(*note, CurrentOptions());

    Trigger(note, "pumPostit_New_Copy");
    ASSERT_EQ(Notes().size(), 2);
    TfrmPostit* copy = Notes()[0] == note ? Notes()[1] : Notes()[0];
    EXPECT_EQ(copy->geometry(), QRect(1010, 310, 120, 90));  // partly off screen stays
    EXPECT_EQ(copy->Color(), 0x00FF00u);
    EXPECT_EQ(copy->Text(), QStringLiteral("line one\nline two"));
    EXPECT_EQ(copy->Flags(), note->Flags());
    EXPECT_FALSE(EditorOf(copy)->isVisibleTo(copy));
    EXPECT_TRUE(copy->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The copy takes over the lock, and with it the effect of the font lock on its own menu.
    EXPECT_FALSE(Enabled(copy, "pumPostit_Font"));
}

TEST_F(PostitMenu, PeelOffNeverTakesTheLastNote) {
    TfrmPostit* only = MakeNote();
    // Calls the handler directly, past the disabled item: the handler has to refuse the last note
    // by itself.
    pumPostit_Del_DelClick(*only);
    EXPECT_EQ(Notes().size(), 1);

    TfrmPostit* other = MakeNote();
    SetOptions(CurrentOptions() | (ofDeleteLock));
    LockNote(*other, CurrentOptions());
    pumPostit_Del_DelClick(*other);
    EXPECT_EQ(Notes().size(), 2);

    // The delete lock option is still on, but this note is not locked and another remains, so it
    // goes.
    pumPostit_Del_DelClick(*only);
    EXPECT_EQ(Notes(), QList<TfrmPostit*>{other});
}

TEST_F(PostitMenu, KeepInHistoryAppendsTheRecordThenPeels) {
    TfrmPostit* keep = MakeNote();
    // Without a second note the first would be the last one and would not be peeled.
    MakeNote();
    keep->SetText(QStringLiteral("kept"));
    Trigger(keep, "pumPostit_Del_Log");
    EXPECT_EQ(Notes().size(), 1);
    QFile log(FilePath(QStringLiteral("petariko.LOG")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The file is opened without text translation, so the stored line ends are compared as the
    // bytes they are.
    EXPECT_TRUE(log.readAll().startsWith("1\r\nkept\r\n"));
}

TEST_F(PostitMenu, FontCommandKeepsTheStyleBitsInStep) {
    TfrmPostit* note = MakeNote();
    note->SetFlags(nfUnderline | nfStrikeOut | nfStuck);
    QFont font(QStringLiteral("Sans"));
    font.setPointSize(14);
    font.setBold(true);
    font.setItalic(true);
    dialogs.answerFont(FontChoice{font, QColor(0, 0, 255)});
    Trigger(note, "pumPostit_Font");
    // The choice has neither underline nor strike out, so those bits go, bold and italic come in,
    // and the stuck bit, which is no style, survives.
    EXPECT_EQ(note->Flags(), nfStuck | nfBold | nfItalic);
    EXPECT_EQ(note->Font().name, "Sans");
    EXPECT_EQ(note->Font().size, 14);
    // Colours are stored with red in the lowest byte, so pure blue becomes 0xFF0000.
    EXPECT_EQ(note->Font().color, 0xFF0000u);

    Trigger(note, "pumPostit_Font");  // cancelled: nothing changes
    EXPECT_EQ(note->Font().size, 14);

    SetOptions(CurrentOptions() | (ofFontLock));
    LockNote(*note, CurrentOptions());
    dialogs.clear();
    // Even when called past the menu, the handler of a font locked note returns before it asks for
    // a dialog.
    pumPostit_FontClick(*note);
    EXPECT_TRUE(dialogs.requests().empty());
}

TEST_F(PostitMenu, ANewNoteIsMadeBoldInTheRealFontDialogAndKeepsItsFontName) {
    TfrmPostit* note = MakeNote();
    ASSERT_EQ(note->Font().name, "System");
    SetDialogs(nullptr);
    // Has to be set up before the command runs: the dialog is modal, so Trigger returns only after
    // this callback has closed it.
    WhenShown<QDialog>([](QDialog* dialog) {
        auto* bold = dialog->findChild<QCheckBox*>(QStringLiteral("cbxFont_Bold"));
        ASSERT_NE(bold, nullptr);
        bold->setChecked(true);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    Trigger(note, "pumPostit_Font");
    SetDialogs(&dialogs);
    // Accepting the dialog writes back the whole font, so a name that was not touched must come
    // through unchanged.
    EXPECT_EQ(note->Font().name, "System");
    EXPECT_EQ(note->Font().size, 10);
    EXPECT_TRUE(note->Font().style.bold);
    EXPECT_EQ(note->Flags() & nfBold, nfBold);
    // Font() is the note's stored font, font() the one the widget draws with; both have to turn
    // bold.
    EXPECT_TRUE(note->font().bold());
}

TEST_F(PostitMenu, ColourCommandRecoloursTheNote) {
    TfrmPostit* note = MakeNote();
    dialogs.answerColor(QColor(0, 0, 128));
    Trigger(note, "pumPostit_BColor");
    EXPECT_EQ(note->Color(), 0x800000u);
    // The corner belongs to the outer frame ring, which is 64 darker than the note: blue 128
    // becomes 64, while red and green stay at 0.
    EXPECT_EQ(note->grab().toImage().pixelColor(0, 0), QColor(0, 0, 64));
}

TEST_F(PostitMenu, PictureCommandsLoadOnlyWhatLoads) {
    const QString bmp = FilePath(QStringLiteral("pic.bmp"));
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(bmp, "BMP"));
    const QString broken = FilePath(QStringLiteral("broken.bmp"));
    WriteFile(QStringLiteral("broken.bmp"), "not a bitmap");

    TfrmPostit* note = MakeNote();
    dialogs.answerOpenFile(bmp);
    Trigger(note, "pumPostit_Image_Just");
    // The note takes the picture's size plus 3 pixels of frame on each side: 120 + 6 by 80 + 6.
    EXPECT_EQ(note->size(), QSize(126, 86));
    EXPECT_EQ(note->PicturePath(), bmp);
    EXPECT_EQ(dialogs.requests().back().filter, QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟ(*.bmp)|*.bmp"));

    dialogs.answerOpenFile(broken);
    Trigger(note, "pumPostit_Image_Stretch");
    // A failed load must leave the previous picture's path and size in place, with an error box as
    // the only effect.
    EXPECT_EQ(note->PicturePath(), bmp);
    EXPECT_EQ(note->size(), QSize(126, 86));
    ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
    EXPECT_EQ(dialogs.messageBoxes()[0].flags, MB_ICONERROR);
    // The open dialog offers the file last chosen in this note.
    EXPECT_EQ(dialogs.requests()[1].kind, ScriptedDialogs::Request::OpenFile);
    EXPECT_EQ(dialogs.requests()[1].initialPath, bmp);

    Trigger(note, "pumPostit_Image_Del");
    EXPECT_TRUE(note->PicturePath().isEmpty());
    EXPECT_EQ(ToRecord(*note).picturePath, "");
}

TEST_F(PostitMenu, TopmostTwiceLeavesTheNoteAsItWas) {
    TfrmPostit* note = MakeNote(50, 60);
    Trigger(note, "pumPostit_Top");
    EXPECT_TRUE(note->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(note->Flags(), nfOnTop);
    // Qt hides a window when its flags are changed, so the command has to show the note again, and
    // at the same place.
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->pos(), QPoint(50, 60));
    Trigger(note, "pumPostit_Top");
    EXPECT_FALSE(note->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(note->Flags(), 0u);
    EXPECT_TRUE(note->isVisible());
}

TEST_F(PostitMenu, HelpAsksForTheContents) {
    TfrmPostit* note = MakeNote();
    Trigger(note, "pumPostit_Help");
    ASSERT_FALSE(help.requests().empty());
    EXPECT_EQ(help.requests().back().command, HELP_INDEX);
}

TEST_F(PostitMenu, VersionShowsTheTitleWindowCentred) {
    TfrmPostit* note = MakeNote();
    Trigger(note, "pumPostit_Ver");
    EXPECT_TRUE(frmInfo->isVisible());
    // The width and the height are halved as integers before the subtraction: a width of 301 would
    // give x = 512 - 150 = 362.
    EXPECT_EQ(frmInfo->pos(),
              QPoint(1024 / 2 - frmInfo->width() / 2, 768 / 2 - frmInfo->height() / 2));
    frmInfo->hide();
}

}  // namespace
