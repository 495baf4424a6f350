/*
 * Checks the window that lists all notes: its order and colours, the search, the keys and the
 * bringing up of a chosen note. Most tests make notes through the fixture, open the list from a
 * note's menu and read the rows from the view's model. Filtering may finish after the typing, so a
 * test has to wait for UpToDate before it reads rows. The last test builds the window directly
 * from entries, without any notes, to try a large list.
 */
#include "note/postit_list.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

#include "dialogs/note_list_window.h"
#include "platform/canvas.h"
#include "support/children.h"
#include "support/modal.h"
#include "support/note_fixture.h"

namespace {

// The rows are read from the model behind the view, so after a search this holds only the matching
// notes, in the order shown.
QStringList Lines(const NoteListWindow& list) {
    const QAbstractItemModel* model = Child<QListView>(&list, "lstNotes")->model();
    QStringList lines;
    for (int row = 0; row < model->rowCount(); ++row) {
        lines << model->index(row, 0).data().toString();
    }
    return lines;
}

// Key by key; what a keyboard has no key for arrives as an input method gives it, character by
// character.
void Type(QLineEdit* field, const QString& typed) {
    for (const QChar c : typed) {
        // Only ASCII goes through key events. Either way the field changes once per character, so
        // a word of five characters passes through five texts.
        if (c.unicode() < 0x80) {
            QTest::keyClick(field, c.toLatin1());
        } else {
            field->insert(QString(c));
        }
    }
}

// Types into the search field and waits for the rows of what was typed.
void Search(NoteListWindow& list, const QString& typed) {
    auto* field = Child<QLineEdit>(&list, "edtSearch");
    // Clearing first keeps searches from adding up, and for an empty string it is the whole
    // search: all notes come back.
    field->clear();
    Type(field, typed);
    ASSERT_TRUE(WaitUntil([&] { return list.UpToDate(); }));
}

class PostitList : public NoteFixture {
  protected:
    void TearDown() override {
        // The lists are top-level windows, so they are deleted here, before the fixture takes down
        // its notes.
        qDeleteAll(OpenLists());
        NoteFixture::TearDown();
    }
    static QList<NoteListWindow*> OpenLists() {
        QList<NoteListWindow*> lists;
        // Hidden windows are included, so a closed list counts as open until it has been deleted.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* list = qobject_cast<NoteListWindow*>(widget)) {
                lists << list;
            }
        }
        return lists;
    }
    NoteListWindow& OpenFrom(TfrmPostit& note) {
        note.Menu().Item(QStringLiteral("pumPostit_List"))->trigger();
        const QList<NoteListWindow*> lists = OpenLists();
        // This also holds when the command is given a second time: the existing window is used
        // again, not joined by another.
        EXPECT_EQ(lists.size(), 1);
        return *lists.front();
    }
    TfrmPostit* Note(const QString& text, int left = 100, int top = 100) {
        TfrmPostit* note = MakeNote(left, top);
        note->SetText(text);
        return note;
    }
};

TEST_F(PostitList, ListsEveryNoteNewestChangeFirstWithItsColour) {
    // The text starts with an empty line, and the list is expected to show the first line that has
    // something in it.
    TfrmPostit* milk = Note(QStringLiteral("\n買い物\nミルク"));
    TfrmPostit* empty = MakeNote(200, 100);
    TfrmPostit* memo = Note(QStringLiteral("会議メモ"), 300, 100);
    memo->SetColor(RgbColor(255, 128, 128));
    // This puts the oldest note ahead of the memo, which shows that the order follows the last
    // change and not the making of the notes.
    milk->SetText(QStringLiteral("\n買い物\nミルクとパン"));  // changed last

    NoteListWindow& list = OpenFrom(*memo);
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(list.windowTitle(), QStringLiteral("メモの一覧"));
    // The note never changed comes last, whatever the order of use.
    EXPECT_EQ(Lines(list), (QStringList{QStringLiteral("買い物"), QStringLiteral("会議メモ"),
                                        QStringLiteral("(メモ内容はありません)")}));
    const QAbstractItemModel* model = Child<QListView>(&list, "lstNotes")->model();
    // Row 1 is the memo with the colour it was given; row 2 is the empty note with the colour it
    // started with.
    EXPECT_EQ(model->index(1, 0).data(Qt::DecorationRole).value<QColor>(), QColor(255, 128, 128));
    EXPECT_EQ(model->index(2, 0).data(Qt::DecorationRole).value<QColor>(),
              ToQColor(empty->Color()));

    // The command again shows the same window with the notes as they are now.
    Note(QStringLiteral("新しい"), 400, 100);
    EXPECT_EQ(&OpenFrom(*milk), &list);
    EXPECT_EQ(Lines(list).front(), QStringLiteral("新しい"));
}

TEST_F(PostitList, FiltersByEveryLineWhateverTheWidthAndTheCase) {
    Note(QStringLiteral("買い物\nﾐﾙｸとﾊﾟﾝ"));
    Note(QStringLiteral("TODO\nCall ＡＢＣ"), 200, 100);
    TfrmPostit* last = Note(QStringLiteral("パンの店"), 300, 100);
    NoteListWindow& list = OpenFrom(*last);

    struct Case {
        QString typed;
        QStringList lines;
    };
    const Case cases[] = {
        {QStringLiteral("パン"), {QStringLiteral("パンの店"), QStringLiteral("買い物")}},
        {QStringLiteral("ミルク"), {QStringLiteral("買い物")}},
        {QStringLiteral("abc"), {QStringLiteral("TODO")}},
        {QStringLiteral("call a"), {QStringLiteral("TODO")}},
        {QStringLiteral("ない"), {}},
        {QString(), {QStringLiteral("パンの店"), QStringLiteral("TODO"), QStringLiteral("買い物")}},
    };
    for (const Case& c : cases) {
        Search(list, c.typed);
        EXPECT_EQ(Lines(list), c.lines) << c.typed.toStdString();
    }
}

TEST_F(PostitList, ArrowsMoveFromTheSearchFieldEnterBringsTheNoteEscapeCloses) {
    TfrmPostit* first = Note(QStringLiteral("one"), 100, 100);
    // With its editor hidden the note is stuck, which is why the focus check further down expects
    // the note and not the editor.
    first->SetEditorVisible(false);
    Note(QStringLiteral("two"), 200, 100);
    TfrmPostit* third = Note(QStringLiteral("three"), 300, 100);
    NoteListWindow& list = OpenFrom(*third);
    auto* field = Child<QLineEdit>(&list, "edtSearch");
    auto* view = Child<QListView>(&list, "lstNotes");
    // The rows are three, two, one, newest first, with the top one current. Down, Down, Up, Down
    // goes from row 0 to 1, 2, 1 and 2, which is "one".
    EXPECT_EQ(view->currentIndex().row(), 0);
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Up);
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(view->currentIndex().data().toString(), QStringLiteral("one"));
    // The arrows left the search field with the keyboard and its text as it was.
    EXPECT_EQ(field->text(), QString());

    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(WaitUntil([&] { return !list.isVisible(); }));
    EXPECT_TRUE(WaitUntil([&] { return first->isActiveWindow(); }));
    EXPECT_EQ(QApplication::focusWidget(), first);  // stuck: the note itself has the keys

    NoteListWindow& again = OpenFrom(*first);
    ASSERT_TRUE(WaitUntil([&] { return again.isVisible(); }));
    QTest::keyClick(Child<QLineEdit>(&again, "edtSearch"), Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([&] { return OpenLists().isEmpty(); }));
}

TEST_F(PostitList, ANoteNoMonitorShowsIsBroughtOntoOneWithTheKeyboardInItsEditor) {
    // With a single monitor of 1024 by 768, a note at 3000, 2000 lies wholly outside the screen,
    // whatever machine the test runs on.
    Screen::instance().SetMonitorsForTests(std::vector<Rect>{{0, 0, 1024, 768}});
    TfrmPostit* lost = Note(QStringLiteral("lost"), 3000, 2000);
    TfrmPostit* here = Note(QStringLiteral("here"), 100, 100);
    NoteListWindow& list = OpenFrom(*here);
    Search(list, QStringLiteral("LOST"));
    // This time the key goes to the list itself, and it is the keypad's Enter, not Return.
    QTest::keyClick(Child<QListView>(&list, "lstNotes"), Qt::Key_Enter);
    EXPECT_TRUE(WaitUntil([&] { return lost->isActiveWindow(); }));
    EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(lost->geometry()));
    EXPECT_EQ(QApplication::focusWidget(), &lost->Editor());
    // The Screen instance is shared and outlives this test, so the made-up monitor must not stay
    // in place for later ones.
    Screen::instance().SetMonitorsForTests(std::nullopt);
}

TEST(NoteListWindow, TenThousandNotesFilterOffTheThreadAndTheLatestQueryWins) {
    std::vector<NoteListEntry> entries;
    for (int i = 0; i < 10000; ++i) {
        QString text = QStringLiteral("メモ %1\n").arg(i) + QString(200, u'x');
        // True for 7, 1007 and so on up to 9007, which makes ten entries with the extra half-width
        // line.
        if (i % 1000 == 7) {
            text += QStringLiteral("\nｻｶﾞｼﾓﾉ");
        }
        // The null pointer stands for a note that no longer exists. The index serves as the order
        // of change, so entry 9999 is the newest and comes first.
        entries.push_back({nullptr, text, QColor(Qt::yellow), i});
    }
    int brought = 0;
    NoteListWindow list(
        std::move(entries), [&](QWidget*) { ++brought; }, false);
    list.show();
    EXPECT_EQ(Lines(list).size(), 10000);
    EXPECT_EQ(Lines(list).front(), QStringLiteral("メモ 9999"));

    // Key after key without waiting: only the last query's rows are ever shown.
    auto* field = Child<QLineEdit>(&list, "edtSearch");
    QStringList shownAfterEach;
    // Notes the text of the field each time rows are put in place, to tell afterwards at which
    // query that happened.
    QObject::connect(&list, &NoteListWindow::filtered, &list,
                     [&] { shownAfterEach << field->text(); });
    Type(field, QStringLiteral("さがしもの"));
    EXPECT_TRUE(WaitUntil([&] { return list.UpToDate(); }, 10000));
    EXPECT_EQ(Lines(list), QStringList());  // hiragana is not katakana
    // The three texts are set without returning to the event loop, so the first two are already
    // out of date when results can arrive. The last one, in full-width katakana, must find the
    // half-width line.
    field->setText(QStringLiteral("サガシ"));
    field->setText(QStringLiteral("メモ 99"));
    field->setText(QStringLiteral("サガシモノ"));
    ASSERT_TRUE(WaitUntil([&] { return list.UpToDate(); }, 10000));
    const QStringList lines = Lines(list);
    // The count is asserted first because front and back need a list that is not empty.
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines.front(), QStringLiteral("メモ 9007"));
    EXPECT_EQ(lines.back(), QStringLiteral("メモ 7"));
    for (const QString& query : shownAfterEach) {
        EXPECT_NE(query, QStringLiteral("メモ 99")) << "a stale query's rows were shown";
    }
    // An entry whose note is gone brings nothing.
    list.BringCurrent();
    EXPECT_EQ(brought, 0);
}

}  // namespace
