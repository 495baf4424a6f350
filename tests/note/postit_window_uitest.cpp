/*
 * Checks the note window: its start values, frame and face painting, the change between the edit
 * state and the stuck state, and the way records go in and come out. Much of it concerns the
 * editor, which a loaded note does without until it is needed: bare notes are compared with notes
 * whose editor was made, and both must show, name and store the same. Calling Editor() makes the
 * editor, while findChild just looks for one, so tests that need a note without an editor look
 * with findChild first. Notes come from the fixture, from the heap or from the stack, and records
 * reach them through ApplyRecord.
 */
#include <QAction>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextCursor>

#include <thread>

#include "note/postit_lock.h"
#include "note/postit_look.h"
#include "note/postit_picture.h"
#include "note/postit_record.h"
#include "settings/settings_values.h"
#include "support/long_texts.h"
#include "support/modal.h"
#include "support/note_fixture.h"
#include "support/sample_records.h"

namespace {

using PostitWindow = NoteFixture;

QColor Rgb(int r, int g, int b) {
    return QColor(r, g, b);
}

// Renders the note into an image, children included, so pixel coordinates count from the note's
// own corner whatever its place on the screen.
QImage Grab(TfrmPostit* note) {
    return note->grab().toImage();
}

TEST_F(PostitWindow, StartsWithTheDesignedValues) {
    TfrmPostit note{NoteMenuCommands(), frmInfo->Settings()};
    EXPECT_EQ(note.windowTitle(), QStringLiteral("ペタリコ for Windows "));
    EXPECT_TRUE(note.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(note.windowType(), Qt::Window);  // a window of its own, no utility window
    EXPECT_EQ(note.geometry(), QRect(74, 432, 192, 52));
    // With red in the lowest byte this is 0x80FFFF: red 255, green 255, blue 128, the yellow that
    // the frame test computes from.
    EXPECT_EQ(note.Color(), 8454143u);
    EXPECT_EQ(note.Font().name, "System");
    EXPECT_EQ(note.Flags(), 0u);
    EXPECT_FALSE(note.isVisible());
    EXPECT_EQ(EditorOf(&note)->objectName(), QStringLiteral("memPostit"));
    EXPECT_EQ(EditorOf(&note)->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(EditorOf(&note)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The editor and the face share one rectangle, the window less 3 pixels of frame on each side:
    // 192 - 6 by 52 - 6.
    EXPECT_EQ(EditorOf(&note)->geometry(), QRect(3, 3, 186, 46));
    EXPECT_EQ(FaceOf(&note)->geometry(), QRect(3, 3, 186, 46));
    note.show();
    note.resize(300, 100);
    // Both children follow the window's size even though one of them is hidden: 300 - 6 by 100 -
    // 6.
    EXPECT_EQ(EditorOf(&note)->geometry(), QRect(3, 3, 294, 94));
    EXPECT_EQ(FaceOf(&note)->geometry(), QRect(3, 3, 294, 94));
}

// A screen reader hears a note's first line that is not empty, from the editor of a note in the
// edit state and from the text of a stuck note that has no editor yet.
TEST_F(PostitWindow, TheAccessibleNameIsTheFirstLineThatIsNotEmpty) {
    struct Case {
        std::vector<std::string> lines;
        const char* name;
    };
    const Case cases[] = {
        {{"", "second"}, "second"},
        {{"", "", "  third", "fourth"}, "  third"},
        {{"first", "second"}, "first"},
        {{"", ""}, "(メモ内容はありません)"},
    };
    std::vector<NoteRecord> records;
    // Each case gives two records, the first in the edit state and the second stuck, in that
    // order, which the check below relies on.
    for (const Case& c : cases) {
        records.push_back(SampleRecord(c.lines, 10, 10));
        NoteRecord stuck = SampleRecord(c.lines, 300, 10);
        stuck.flags = nfStuck;
        records.push_back(stuck);
    }
    WriteData(records);
    StartAndLoad();
    const QList<TfrmPostit*> notes = Notes();
    ASSERT_EQ(notes.size(), qsizetype(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        // Halving the index leads back to the case: notes 4 and 5 both belong to case 2. Leading
        // spaces stay in the name, since a line of spaces and text is not empty.
        EXPECT_EQ(notes[qsizetype(i)]->accessibleName().toStdString(), cases[i / 2].name);
    }
    // The same rule for a text set on an existing note, where the name has to follow the change.
    TfrmPostit* edited = MakeNote();
    edited->SetText(QStringLiteral("\nsecond"));
    EXPECT_EQ(edited->accessibleName(), QStringLiteral("second"));
}

TEST_F(PostitWindow, FrameRingsShowTheStateAndTheGradient) {
    TfrmPostit* note = MakeNote();
    // The pixel positions below hold for this size: column 191 and row 51 are the last ones.
    note->resize(192, 52);

    QImage edit = Grab(note);
    // The outer ring differs by 64 from the background (255, 255, 128): darker gives 191, 191, 64,
    // lighter gives 255, 255, 192, with red and green held at 255.
    EXPECT_EQ(edit.pixelColor(0, 0), Rgb(191, 191, 64));     // outer ring, top-left: darker
    EXPECT_EQ(edit.pixelColor(0, 50), Rgb(191, 191, 64));    // outer left line
    EXPECT_EQ(edit.pixelColor(191, 0), Rgb(255, 255, 192));  // outer right line: lighter
    EXPECT_EQ(edit.pixelColor(1, 51), Rgb(255, 255, 192));   // outer bottom line
    EXPECT_EQ(edit.pixelColor(0, 51), Rgb(255, 255, 128));   // corner keeps the background
    // The innermost of the three rings differs by 22 alone: 255 - 22 = 233 and 128 - 22 = 106, or
    // 128 + 22 = 150 on the lighter side.
    EXPECT_EQ(edit.pixelColor(2, 20), Rgb(233, 233, 106));   // inner ring by 22
    EXPECT_EQ(edit.pixelColor(189, 20), Rgb(255, 255, 150));

    pumPostit_EditClick(*note);
    QImage stuck = Grab(note);
    // Sticking swaps the light and the dark sides, while the corner at the lower left keeps the
    // background in both states.
    EXPECT_EQ(stuck.pixelColor(0, 0), Rgb(255, 255, 192));
    EXPECT_EQ(stuck.pixelColor(191, 0), Rgb(191, 191, 64));
    EXPECT_EQ(stuck.pixelColor(2, 20), Rgb(255, 255, 150));
    EXPECT_EQ(stuck.pixelColor(0, 51), Rgb(255, 255, 128));

    // The option is looked up when the note is painted, so the next grab shows the change without
    // any call on the note.
    SetOptions(CurrentOptions() & ~ofFrameColor);
    QImage flat = Grab(note);
    EXPECT_EQ(flat.pixelColor(2, 20), Rgb(255, 255, 192));  // every ring by 64
    EXPECT_EQ(flat.pixelColor(189, 20), Rgb(191, 191, 64));
}

TEST_F(PostitWindow, DoubleClicksToggleBetweenEditAndStuck) {
    TfrmPostit* note = MakeNote();
    // The editor covers the face in the edit state, so the double click must be caught from the
    // editor's viewport, where a text edit would otherwise select a word.
    QTest::mouseDClick(EditorOf(note)->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(IsStuck(*note));
    EXPECT_FALSE(EditorOf(note)->isVisible());

    QTest::mouseDClick(FaceOf(note), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(IsStuck(*note));
    EXPECT_TRUE(EditorOf(note)->isVisible());
}

TEST_F(PostitWindow, TheEditLockRefusesTheToggleOfALockedNote) {
    TfrmPostit* note = MakeNote();
    LockNote(*note, CurrentOptions());
    // Set after the note was locked: the toggle looks at the options of the moment, not at those
    // given when the lock was set.
    SetOptions(CurrentOptions() | (ofEditLock));
    pumPostit_EditClick(*note);
    EXPECT_FALSE(IsStuck(*note));

    SetOptions(CurrentOptions() & ~ofEditLock);
    // The note is still locked here. The lock alone does not refuse the toggle; it takes the lock
    // and the option together.
    pumPostit_EditClick(*note);
    EXPECT_TRUE(IsStuck(*note));
}

TEST_F(PostitWindow, StuckFaceShowsThePictureStretchedAndTheText) {
    const QString picture = FilePath(QStringLiteral("red.bmp"));
    // A picture of 4 by 4 pixels can reach the last pixel of the face only if it is stretched.
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(picture, "BMP"));

    TfrmPostit* note = MakeNote();
    note->SetText(QStringLiteral("ペタリコ"));
    LoadPicture(*note, picture);
    pumPostit_EditClick(*note);
    const QImage face = FaceOf(note)->grab().toImage();
    EXPECT_EQ(face.pixelColor(face.width() - 1, face.height() - 1), QColor(Qt::red));
    bool textDrawn = false;
    // Looks for one pixel in the upper left that is not red, which shows text without depending on
    // the shape of the glyphs. Both loops end at the first hit.
    for (int x = 0; x < 60 && !textDrawn; ++x) {
        for (int y = 0; y < 14 && !textDrawn; ++y) {
            textDrawn = face.pixelColor(x, y) != QColor(Qt::red);
        }
    }
    EXPECT_TRUE(textDrawn);

    // A cleared path paints no picture even though the picture is still held.
    pumPostit_Image_DelClick(*note);
    const QImage plain = FaceOf(note)->grab().toImage();
    EXPECT_EQ(plain.pixelColor(plain.width() - 1, plain.height() - 1), QColor(255, 255, 128));
}

// The colours the text area of a note in the edit state shows.
QSet<QRgb> EditorColours(TfrmPostit* note) {
    const QImage image = Grab(note);
    QSet<QRgb> colours;
    for (int y = 3; y < image.height() - 3; ++y) {
        for (int x = 3; x < image.width() - 3; ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Rebuilt with qRgb, which sets full opacity, so the entries compare equal to the qRgb
            // values the tests look for.
            colours.insert(qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel)));
        }
    }
    return colours;
}

TEST_F(PostitWindow, TheEditorShowsTheNotesColourAndWritesInTheFontColour) {
    NoteRecord record = SampleRecord({"MMMM"}, 100, 100, 200, 80);
    record.color = RgbColor(40, 80, 120);
    record.font.color = RgbColor(200, 0, 0);
    // Large letters have strokes wide enough to hold pixels of the pure font colour; thin ones
    // might show blended edges alone.
    record.font.size = 24;
    auto* note = new TfrmPostit(NoteMenuCommands(), frmInfo->Settings());
    note->ApplyRecord(record, 0);
    note->show();
    QSet<QRgb> colours = EditorColours(note);
    EXPECT_TRUE(colours.contains(qRgb(40, 80, 120)));
    EXPECT_TRUE(colours.contains(qRgb(200, 0, 0)));

    // Changed on a shown note, as the colour and font commands do.
    note->SetColor(RgbColor(0, 128, 0));
    // Takes the current font and changes its colour alone, so the size that the pixel search
    // depends on stays.
    NoteFont font = note->Font();
    font.color = RgbColor(0, 0, 255);
    note->SetFont(font);
    colours = EditorColours(note);
    EXPECT_TRUE(colours.contains(qRgb(0, 128, 0)));
    EXPECT_TRUE(colours.contains(qRgb(0, 0, 255)));
    // The earlier colours must be gone altogether: a leftover would mean that part of the editor
    // still uses the former palette or text format.
    EXPECT_FALSE(colours.contains(qRgb(40, 80, 120)));
    EXPECT_FALSE(colours.contains(qRgb(200, 0, 0)));
}

TEST_F(PostitWindow, TheFaceShowsTheEditorsDisplayLines) {
    TfrmPostit* note = MakeNote();
    // Narrow enough that the first paragraph wraps, so display lines and paragraphs differ in
    // number.
    note->resize(80, 200);
    note->SetText(QStringLiteral("one two three four five six seven eight\nx\n"));
    const QStringList lines = note->TextLinePlaces().ToList();
    EXPECT_GT(lines.size(), 2);
    // The text ends with a line break, but no empty display line follows it in the list.
    EXPECT_EQ(lines.last(), QStringLiteral("x"));
    pumPostit_EditClick(*note);
    // The face must break the text where the editor did, or words would jump to other lines when
    // the note is stuck.
    EXPECT_EQ(note->TextLinePlaces().ToList(), lines);
}

// A stuck note has no editor until it is edited; what it keeps, shows and stores is what the
// editor would, whatever the text holds.
TEST_F(PostitWindow, AStuckNoteWithoutItsEditorKeepsWhatTheEditorWould) {
    const QStringList texts = {
        QStringLiteral("one two three four five six seven eight nine ten eleven twelve"),
        QStringLiteral("長い日本語のテキストが折り返されるかどうかを確かめるための文章です"),
        QStringLiteral("tabs\tin\tthe\tline and anunbrokenwordlongerthanthenotewidth"),
        QStringLiteral("ends: cr lf\r\ncr\rparagraph\u2029line\u2028frame\ufdd0x"),
        QStringLiteral("no\u00a0break\u00a0spaces"),
        QStringLiteral("last line empty\n"),
        QString(),
    };
    // At 60 nearly every text has to wrap, at 200 fewer do, so the line breaking is compared under
    // both conditions.
    for (const int width : {60, 200}) {
        for (const QString& text : texts) {
            TfrmPostit bare{NoteMenuCommands(), frmInfo->Settings()};
            TfrmPostit edited{NoteMenuCommands(), frmInfo->Settings()};
            for (TfrmPostit* note : {&bare, &edited}) {
                // The record supplies the width and the stuck flag; its text is replaced by
                // SetText, which takes the unusual line ends and spaces as they are.
                note->ApplyRecord(SampleRecord({"x"}, 10, 20, width, 120, nfStuck),
                                  CurrentOptions());
                note->SetText(text);
            }
            // Makes the editor after the text was set, so it has to take over the text the note
            // held.
            edited.Editor();
            // Guards the comparison: had the other note made an editor as well, the checks below
            // would compare two editors and prove nothing.
            ASSERT_EQ(bare.findChild<QPlainTextEdit*>(), nullptr);
            EXPECT_EQ(bare.Text(), edited.Text()) << width << " " << text.toStdString();
            EXPECT_EQ(bare.TextLinePlaces().ToList(), edited.TextLinePlaces().ToList())
                << width << " " << text.toStdString();
            EXPECT_EQ(ToRecord(bare), ToRecord(edited)) << width << " " << text.toStdString();
        }
    }
}

// A screen reader hears a note's first line that is not empty, at most 200 characters of it, from
// the editor as from a note that has none yet.
TEST_F(PostitWindow, AScreenReaderNamesANoteByTheStartOfItsFirstLineThatIsNotEmpty) {
    // 300 characters, so the cut at 200 falls among the second letters: 150 of the first and 50 of
    // the second remain.
    const QString longLine = QString(150, u'a') + QString(150, u'b');
    const struct {
        QString text;
        QString name;
    } cases[] = {
        {QStringLiteral("first\nsecond"), QStringLiteral("first")},
        {QStringLiteral("\n\nthird"), QStringLiteral("third")},
        {longLine + QStringLiteral("\nnext"), longLine.left(200)},
        {QString(200, u'c'), QString(200, u'c')},
        {QStringLiteral("\n"), QStringLiteral("(メモ内容はありません)")},
        {QString(), QStringLiteral("(メモ内容はありません)")},
    };
    for (const auto& c : cases) {
        TfrmPostit bare{NoteMenuCommands(), frmInfo->Settings()};
        TfrmPostit edited{NoteMenuCommands(), frmInfo->Settings()};
        for (TfrmPostit* note : {&bare, &edited}) {
            note->ApplyRecord(SampleRecord({"x"}, 10, 20, 200, 80, nfStuck), CurrentOptions());
        }
        // The editor exists before the text is set here, so the name has to follow a change that
        // goes through the editor.
        edited.Editor();
        bare.SetText(c.text);
        edited.SetText(c.text);
        ASSERT_EQ(bare.findChild<QPlainTextEdit*>(), nullptr);
        EXPECT_EQ(bare.accessibleName(), c.name) << c.text.toStdString();
        EXPECT_EQ(edited.accessibleName(), c.name) << c.text.toStdString();
        // With the focus in the editor a screen reader reads the editor's name, not the window's,
        // so both need the same one.
        EXPECT_EQ(EditorOf(&edited)->accessibleName(), c.name) << c.text.toStdString();
    }
}

// Edited for the first time, a note loaded stuck gets an editor that takes the text, the focus
// and the typing, and undoes it.
TEST_F(PostitWindow, AStuckNoteGetsItsEditorWhenEdited) {
    auto* note = new TfrmPostit(NoteMenuCommands(), frmInfo->Settings());
    note->ApplyRecord(SampleRecord({"abc", "de"}, 100, 100, 200, 80, nfStuck), CurrentOptions());
    note->show();
    ASSERT_EQ(note->findChild<QPlainTextEdit*>(), nullptr);
    // A window that is not active has no focus widget, so without this the focus check after the
    // double click could not hold.
    note->activateWindow();
    ASSERT_TRUE(WaitUntil([note] { return QApplication::activeWindow() == note; }));

    QTest::mouseDClick(FaceOf(note), Qt::LeftButton, {}, QPoint(10, 10));
    auto* editor = note->findChild<QPlainTextEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->geometry(), QRect(3, 3, 194, 74));
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("abc\nde"));
    // The caret starts before the loaded text, so the typed letters come in front of it.
    EXPECT_EQ(editor->textCursor().position(), 0);

    QTest::keyClicks(editor, QStringLiteral("xy"));
    EXPECT_EQ(note->Text(), QStringLiteral("xyabc\nde"));
    // A single undo removes both letters, as they were typed in one run, and stops at the loaded
    // text, which is not an undo step.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(note->Text(), QStringLiteral("abc\nde"));
}

// A note loaded in the edit state shows its text as the editor would, and gets the editor when
// used: at once for a short text; on another thread for a long paragraph, which the editor lays
// out whole, and a text of megabytes, whose document takes several times the text's memory.
enum class PutOffText { kShortLines, kLongParagraph, kManyLines };

// Builds a shown note in the edit state whose editor is still to be made. The kind decides whether
// making it is cheap or costly, either through one very long paragraph or through the sheer number
// of lines.
TfrmPostit* NoteWithPutOffText(PutOffText kind, OptionFlags options) {
    auto* note = new TfrmPostit(NoteMenuCommands(), frmInfo->Settings());
    std::vector<std::string> lines;
    if (kind == PutOffText::kShortLines) {
        lines = {"short", "lines of text", "three"};
    } else if (kind == PutOffText::kLongParagraph) {
        lines = {LongText(LongTextKind::LatinWords, 100'000).toStdString(), "end"};
    } else {
        // 300 K characters in short lines, none of them long.
        for (int i = 0; i < 6'000; ++i) {
            lines.push_back(LongText(LongTextKind::LatinWords, 50).toStdString());
        }
    }
    // No flags are set, so the note is in the edit state from the start and just lacks its editor.
    note->ApplyRecord(SampleRecord(lines, 100, 100, 200, 120, 0), options);
    note->show();
    return note;
}

// Combines the note fixture with a text kind as parameter, so each test of this class runs once
// for every kind listed below.
class PutOffTextNote : public PostitWindow, public ::testing::WithParamInterface<PutOffText> {};

INSTANTIATE_TEST_SUITE_P(Kinds, PutOffTextNote,
                         ::testing::Values(PutOffText::kShortLines, PutOffText::kLongParagraph,
                                           PutOffText::kManyLines));

// What a key goes to, and a click at a point of the note: as the user's would.
QWidget* Focused(TfrmPostit* note) {
    // The focus may lie in another window or nowhere; then the key goes to the note itself, which
    // has to pass it on to its editor.
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && (focus == note || note->isAncestorOf(focus)) ? focus : note;
}
QWidget* Under(TfrmPostit* note, QPoint at) {
    // On the frame no child lies under the point, and the note itself takes the click.
    QWidget* under = note->childAt(at);
    return under != nullptr ? under : note;
}

TEST_P(PutOffTextNote, LooksAsInItsEditorUntilTheEditorIsMade) {
    TfrmPostit* note = NoteWithPutOffText(GetParam(), CurrentOptions());
    ASSERT_EQ(note->findChild<QPlainTextEdit*>(), nullptr);
    EXPECT_FALSE(IsStuck(*note));
    // Taken before anything makes the editor, so this is the note's own drawing of the text.
    const QImage face = Grab(note);
    QApplication::processEvents();
    // EditorOf makes the editor. A blinking caret would spoil the comparison pixel by pixel, so
    // the focus is taken away and the pending events are handled before the second image.
    EditorOf(note)->clearFocus();  // without its caret
    QApplication::processEvents();
    EXPECT_EQ(Grab(note), face);
}

TEST_P(PutOffTextNote, AClickOrAKeyGoesToItsEditor) {
    TfrmPostit* typed = NoteWithPutOffText(GetParam(), CurrentOptions());
    // Ten characters are enough to recognise the text by, since typing and undo happen at its
    // beginning.
    const QString start = typed->Text().left(10);
    typed->activateWindow();
    ASSERT_TRUE(WaitUntil([typed] { return QApplication::activeWindow() == typed; }));
    // A short text's editor is there with its caret once the note is activated.
    EXPECT_EQ(typed->findChild<QPlainTextEdit*>() != nullptr,
              GetParam() == PutOffText::kShortLines);
    // A costly editor's document is made on another thread: keys typed meanwhile wait for it.
    QTest::keyClick(Focused(typed), Qt::Key_X);
    // The focus is asked for again, since the editor may have appeared between the two keys.
    QTest::keyClick(Focused(typed), Qt::Key_Y);
    // Waits for an editor that may come from another thread's work. On a timeout it records a
    // failure and returns null, so each caller asserts before using the result.
    const auto editorOf = [](TfrmPostit* note) {
        EXPECT_TRUE(WaitUntil([note] { return note->findChild<QPlainTextEdit*>() != nullptr; }));
        return note->findChild<QPlainTextEdit*>();
    };
    auto* editor = editorOf(typed);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), editor);
    // The letters stand in the order they were typed and before the text, whether they waited for
    // the editor or went to it directly.
    EXPECT_TRUE(typed->Text().startsWith(QStringLiteral("xy") + start));
    // Undo takes back what was typed, never the text the editor was made with.
    for (int i = 0; i < 5 && editor->document()->isUndoAvailable(); ++i) {
        // How the letters are grouped into undo steps is left open: the loop ends when nothing is
        // left to undo or after five steps.
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    }
    EXPECT_TRUE(typed->Text().startsWith(start));
    EXPECT_FALSE(typed->Text().startsWith(QStringLiteral("x") + start));

    // A key without a character is the editor's too.
    TfrmPostit* moved = NoteWithPutOffText(GetParam(), CurrentOptions());
    moved->activateWindow();
    ASSERT_TRUE(WaitUntil([moved] { return QApplication::activeWindow() == moved; }));
    QTest::keyClick(Focused(moved), Qt::Key_End);
    editor = editorOf(moved);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), editor);
    // A cursor of its own starts at position 0 and moves to the end of the display line, which in
    // a wrapped paragraph comes long before the end of the paragraph.
    QTextCursor lineEnd(editor->document());
    lineEnd.movePosition(QTextCursor::EndOfLine);
    EXPECT_GT(editor->textCursor().position(), 0);
    EXPECT_EQ(editor->textCursor().position(), lineEnd.position());

    TfrmPostit* clicked = NoteWithPutOffText(GetParam(), CurrentOptions());
    clicked->activateWindow();
    ASSERT_TRUE(WaitUntil([clicked] { return QApplication::activeWindow() == clicked; }));
    const QPoint at(60, 30);  // on the second line
    QWidget* target = Under(clicked, at);
    // The point is given in the note's coordinates and has to be mapped into those of the child
    // that takes the click.
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(clicked, at));
    editor = editorOf(clicked);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), editor);
    const QPoint inEditor = editor->viewport()->mapFromGlobal(clicked->mapToGlobal(at));
    EXPECT_GT(editor->textCursor().position(), 0);
    // The editor itself says which character lies under the point, so the check holds for any
    // font. It needs the same point in viewport coordinates.
    EXPECT_EQ(editor->textCursor().position(), editor->cursorForPosition(inEditor).position());
    if (GetParam() == PutOffText::kShortLines) {
        // Clicked before anything made its editor: the press is the editor's at once.
        TfrmPostit* first = NoteWithPutOffText(GetParam(), CurrentOptions());
        QTest::mouseClick(FaceOf(first), Qt::LeftButton, {}, at);
        editor = first->findChild<QPlainTextEdit*>();
        ASSERT_NE(editor, nullptr);
        // This time the point counted from the face, which starts 3 pixels inside the note, so it
        // is mapped from the face.
        const QPoint clickedAt = FaceOf(first)->mapToGlobal(at);
        EXPECT_EQ(editor->textCursor().position(),
                  editor->cursorForPosition(editor->viewport()->mapFromGlobal(clickedAt))
                      .position());
        EXPECT_GT(editor->textCursor().position(), 0);
    }

    // A text set while the editor is being made (a merge) is the one the editor takes.
    TfrmPostit* merged = NoteWithPutOffText(GetParam(), CurrentOptions());
    merged->activateWindow();
    ASSERT_TRUE(WaitUntil([merged] { return QApplication::activeWindow() == merged; }));
    // The key asks for the editor, and the text is set before anyone waits for it. A costly editor
    // may then still be in the making with the text from before.
    QTest::keyClick(Focused(merged), Qt::Key_Home);
    merged->SetText(QStringLiteral("from the other machine"));
    editor = editorOf(merged);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(merged->Text(), QStringLiteral("from the other machine"));
}

TEST_F(PostitWindow, AutoStickOnlyWithAutoDisp) {
    TfrmPostit* first = MakeNote();
    TfrmPostit* second = MakeNote(300, 100);
    // Another window of the program takes the activation from the first note.
    const auto deactivateFirst = [&] {
        // Activates the first note and then the second, so the first really loses the activation
        // each time this runs.
        QApplication::setActiveWindow(first);
        ASSERT_TRUE(first->isActiveWindow());
        QApplication::setActiveWindow(second);
    };
    deactivateFirst();
    EXPECT_FALSE(IsStuck(*first));

    // Set while both notes exist: the option takes effect at the next loss of activation, without
    // making the notes anew.
    SetAppFlags(afAutoDisp);
    deactivateFirst();
    EXPECT_TRUE(IsStuck(*first));
    EXPECT_FALSE(EditorOf(first)->isVisible());
}

TEST_F(PostitWindow, ShortcutsAreRemovedWithoutTheShortcutOption) {
    TfrmPostit plain{NoteMenuCommands(), frmInfo->Settings()};
    EXPECT_TRUE(plain.Menu().Item(QStringLiteral("pumPostit_New_New"))->shortcut().isEmpty());
    EXPECT_TRUE(plain.Menu().Item(QStringLiteral("pumPostit_Close"))->shortcut().isEmpty());

    // Set before the second note is constructed, so its menu is made with the option on, while the
    // first was read with it off.
    SetAppFlags(afShortCut);
    TfrmPostit withKeys{NoteMenuCommands(), frmInfo->Settings()};
    EXPECT_EQ(withKeys.Menu().Item(QStringLiteral("pumPostit_New_New"))->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(withKeys.Menu().Item(QStringLiteral("pumPostit_Lock_All"))->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+A")));
}

TEST_F(PostitWindow, RecordsRoundTripThroughTheWindow) {
    // Flags 503 are 0x1F7: the high bit is dropped at load.
    NoteRecord record = SampleRecord({"abc", "de"}, 10, 20, 200, 80, 503);
    record.font.color = 255;
    record.font.size = 12;
    TfrmPostit note{NoteMenuCommands(), frmInfo->Settings()};
    note.ApplyRecord(record, CurrentOptions());

    // 503 is 256 + 247, and 247 is 0xF7; the bits below the dropped one all stay.
    EXPECT_EQ(note.Flags(), 0xF7u);
    EXPECT_TRUE(IsStuck(note));
    // The note is not shown, so isVisible would be false in either state; isVisibleTo tells
    // whether the editor itself is hidden.
    EXPECT_FALSE(EditorOf(&note)->isVisibleTo(&note));
    EXPECT_TRUE(note.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(note.Font().style, (FontStyle{true, true, true, true}));

    NoteRecord back = ToRecord(note);
    EXPECT_EQ(back.lines, record.lines);
    EXPECT_EQ(back.flags, 0xF7u);
    // The flags are the one expected difference. With them put back, the comparison covers the
    // whole record at once.
    back.flags = record.flags;
    EXPECT_EQ(back, record);
}

TEST_F(PostitWindow, EveryStoredLineComesBackIncludingEmptyLastOnes) {
    const std::vector<std::vector<std::string>> cases = {
        {"abc", "de"}, {"abc", ""}, {""}, {"", ""}, {"a", "", "b"}, {"abc", "", ""},
    };
    // An empty last line must not be lost or doubled: {"abc", ""} has to stay apart from {"abc"},
    // and {"", ""} from {""}.
    for (const auto& lines : cases) {
        TfrmPostit note{NoteMenuCommands(), frmInfo->Settings()};
        note.ApplyRecord(SampleRecord(lines, 10, 20), CurrentOptions());
        EXPECT_EQ(ToRecord(note).lines, lines) << ::testing::PrintToString(lines);
        // And again, as the next start reads what this one wrote.
        TfrmPostit again{NoteMenuCommands(), frmInfo->Settings()};
        // Feeds the written record to a second note, since an error of one line per round could
        // grow with each start.
        again.ApplyRecord(ToRecord(note), CurrentOptions());
        EXPECT_EQ(ToRecord(again).lines, lines) << ::testing::PrintToString(lines);
    }
}

TEST_F(PostitWindow, ADraftGivesAndKnowsTheRecordTextAsTakenEvenOnAnotherThreadAfterAnEdit) {
    // Built by a lambda called on the spot, so the string can be const although a loop fills it.
    const std::string japanese = [] {
        std::string line;
        for (int i = 0; i < 200; ++i) {
            line += "日本語";  // 1,800 bytes: stored as several lines
        }
        return line;
    }();
    const std::vector<std::vector<std::string>> cases = {
        {"abc", "de"},
        {"abc", ""},
        {""},
        {japanese},
        {std::string(5000, 'w') + " " + std::string(300, 'x'), "tail"},
    };
    for (const bool stuck : {true, false}) {
        for (const auto& lines : cases) {
            // The one flag set or left out here decides whether the note loads stuck or in the
            // edit state, so drafts are taken from both.
            NoteRecord record = SampleRecord(lines, 10, 20, 120, 80, stuck ? 1 : 0);
            record.picturePath = "/tmp/絵.bmp";
            TfrmPostit note{NoteMenuCommands(), frmInfo->Settings()};
            note.ApplyRecord(record, CurrentOptions());
            std::string expected;
            // The reference is written from the note before any change, the way a record is
            // normally stored.
            AppendNoteRecord(expected, ToRecord(note));

            const RecordDraft draft = note.Draft();
            EXPECT_TRUE(draft.Gives(expected));
            std::string other = expected;
            // Flips one bit in the middle, so this text has the right length and differs in a
            // single byte; the other two are one byte too long and one too short.
            other[other.size() / 2] ^= 1;
            for (const std::string& differs : {expected + "x", expected.substr(1), other}) {
                EXPECT_FALSE(draft.Gives(differs)) << differs;
            }
            // Text and position both change after the draft was taken, yet the draft must still
            // give the earlier record.
            note.SetText(QStringLiteral("changed after the draft was taken"));
            note.move(50, 60);
            // The text already in the string shows that the draft appends and does not overwrite.
            std::string made = "before ";
            // Joined at once, so the captured references stay valid and the string is read only
            // after the thread has finished.
            std::thread([&] { draft.AppendTo(made); }).join();
            EXPECT_EQ(made, "before " + expected) << stuck << ::testing::PrintToString(lines);
        }
    }
}

TEST_F(PostitWindow, SizesThatCannotBeSeenBecomeTheDragMinimum) {
    struct Case {
        int width, height;
        QSize shown;
    };
    // A width of 0 or less becomes 30 and a height of 0 or less becomes 20, each on its own.
    // Positive sizes stay, even 1 by 1, which is below that minimum.
    const Case cases[] = {
        {0, 80, {30, 80}}, {-5, 0, {30, 20}},  {200, -1, {200, 20}},
        {1, 1, {1, 1}},    {7, 300, {7, 300}},
    };
    for (const Case& c : cases) {
        TfrmPostit loaded{NoteMenuCommands(), frmInfo->Settings()};
        loaded.ApplyRecord(SampleRecord({"a"}, 10, 20, c.width, c.height), CurrentOptions());
        EXPECT_EQ(loaded.size(), c.shown) << c.width << "x" << c.height;

        // The same rule has to hold for the defaults of a new note, which come in through
        // ApplyLook and not through a record.
        NewNoteDefaults defaults;
        defaults.width = c.width;
        defaults.height = c.height;
        TfrmPostit fresh{NoteMenuCommands(), frmInfo->Settings()};
        fresh.ApplyLook(defaults);
        EXPECT_EQ(fresh.size(), c.shown) << c.width << "x" << c.height;
    }
}

TEST_F(PostitWindow, AClickOnTheFrameLeavesTheFocusWithTheEditor) {
    TfrmPostit* note = MakeNote(100, 100);
    note->activateWindow();
    ASSERT_TRUE(WaitUntil([note] { return QApplication::activeWindow() == note; }));
    EditorOf(note)->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab"));
    // The points lie on the left edge, the lower right corner and the top edge of a note 192 by 52
    // in size, all outside the editor.
    for (const QPoint at : {QPoint(1, 26), QPoint(191, 51), QPoint(96, 0)}) {
        QTest::mouseClick(note, Qt::LeftButton, {}, at);
    }
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("cd"));
    // The letters typed after the clicks follow the first two, so neither the focus nor the caret
    // was moved.
    EXPECT_EQ(note->Text(), QStringLiteral("abcd"));
}

TEST_F(PostitWindow, LoadedLockedNotesTakeTheLockEffects) {
    const NoteRecord record = SampleRecord({}, 0, 0, 200, 80, nfLocked);
    TfrmPostit note{NoteMenuCommands(), frmInfo->Settings()};
    // The options are passed in directly, not taken from the current ones: the edit lock and the
    // bring lock are on, and just their two items may be disabled.
    note.ApplyRecord(record, ofEditLock | ofBringLock);
    EXPECT_TRUE(EditorOf(&note)->isReadOnly());
    for (const char* name : {"pumPostit_Edit", "pumPostit_Top"}) {
        EXPECT_FALSE(note.Menu().Item(QString::fromLatin1(name))->isEnabled()) << name;
    }
    for (const char* name :
         {"pumPostit_Del", "pumPostit_Font", "pumPostit_BColor", "pumPostit_Image"}) {
        EXPECT_TRUE(note.Menu().Item(QString::fromLatin1(name))->isEnabled()) << name;
    }
}

// A record from the file may name a picture of another machine: no box, and the path stays.
TEST_F(PostitWindow, AMissingPictureOfARecordOpensNoBoxAndKeepsThePath) {
    NoteRecord record = SampleRecord({}, 0, 0);
    // The folder exists but the file was never written, so loading the picture fails.
    record.picturePath = (FolderPath() + QStringLiteral("/gone.bmp")).toStdString();
    TfrmPostit note{NoteMenuCommands(), frmInfo->Settings()};
    // The result tells whether the picture could be loaded. On false the record is still applied,
    // and its path is kept for the next save.
    EXPECT_FALSE(note.ApplyRecord(record, CurrentOptions()));
    EXPECT_TRUE(dialogs.messageBoxes().empty());
    EXPECT_TRUE(note.Picture().isNull());
    EXPECT_EQ(ToRecord(note).picturePath, record.picturePath);
    record.picturePath.clear();
    // An empty path means that there is nothing to load, which counts as success.
    EXPECT_TRUE(note.ApplyRecord(record, CurrentOptions()));
}

TEST_F(PostitWindow, LoadedNotesArePulledBackOnScreen) {
    const NoteRecord record = SampleRecord({}, -300, 900);
    TfrmPostit note{NoteMenuCommands(), frmInfo->Settings()};
    note.ApplyRecord(record, CurrentOptions());
    // Each direction is corrected by itself: -300 becomes 0, and 900 becomes 768 - 80 = 688, so
    // that a note 80 high ends at the lower edge.
    EXPECT_EQ(note.pos(), QPoint(0, 768 - 80));
}

}  // namespace
