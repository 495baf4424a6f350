/*
 * Checks how a text is cut into display lines, by the free DisplayLines functions and by
 * DisplayLinesCache, which reuses earlier work. The results are held against something computed
 * another way: the layout of a real editor, recorded line lengths, the text's parts laid out
 * alone, or, for the cache, a layout made afresh. ShownLines and NoteEditor supply the real
 * editor. The pause hook and the layout threads act beyond a single cache, so the tests that use
 * them end them again before going on.
 */
#include "platform/memo_lines.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <QFile>
#include <QTextDocument>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "support/long_texts.h"

namespace {

// What a shown editor displays: the lines of its own document layout.
QStringList ShownLines(QPlainTextEdit& editor) {
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(editor.document()->documentLayout());
    QStringList lines;
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next()) {
        // The plain text layout works out blocks lazily; a block not yet laid out would report no
        // lines and drop out of the result.
        layout->ensureBlockLayout(block);
        const QTextLayout* textLayout = block.layout();
        for (int i = 0; i < textLayout->lineCount(); ++i) {
            const QTextLine line = textLayout->lineAt(i);
            // The start of a line counts from the start of its block, so the text is cut out of
            // the block and not out of the document. An empty block has one line of length zero
            // and adds an empty string.
            lines << block.text().mid(line.textStart(), line.textLength());
        }
    }
    return lines;
}

QFont NoteFont() {
    QFont font;
    // A size in pixels keeps the line breaks independent of the screen's resolution.
    font.setPixelSize(13);
    return font;
}

// Set up as a note's editor: no frame, no scroll bars, word wrap at the widget's width.
std::unique_ptr<QPlainTextEdit> NoteEditor(const QString& text, int width) {
    auto editor = std::make_unique<QPlainTextEdit>();
    editor->setFrameStyle(QFrame::NoFrame);
    // With the frame and both scroll bars off, the viewport is as wide as the widget, and the
    // width given here is the width the text wraps at.
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setFont(NoteFont());
    editor->setPlainText(text);
    editor->resize(width, 46);
    return editor;
}

// Has blanks to break at, which the test of word boundaries relies on.
const QString kAscii = QStringLiteral(
    "The quick brown fox jumps over the lazy dog, then naps beneath a tall oak tree.");
// Has no blanks at all, so its lines break between characters.
const QString kJapanese = QStringLiteral(
    "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗い"
    "じめじめした所でニャーニャー泣いていた事だけは記憶している。");
// A single word wider than the narrow widths used here, so that it has to be broken inside.
const QString kLongWord = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJ");

TEST(MemoLinesTest, MatchTheLinesARealEditorShows) {
    const QString texts[] = {
        kAscii,
        kJapanese,
        kLongWord,
        QStringLiteral("一行目\n\n") + kAscii + QStringLiteral("\n最後"),
        QStringLiteral("mixed 日本語 and English words in one rather long line of text"),
        QStringLiteral("trailing newline\n"),
        QStringLiteral("two trailing\n\n"),
        QStringLiteral("\n"),
    };
    for (const int width : {60, 120, 186}) {
        for (const QString& text : texts) {
            SCOPED_TRACE(QStringLiteral("%1 px: %2").arg(width).arg(text).toStdString());
            auto editor = NoteEditor(text, width);
            editor->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
            // If the viewport were narrower than the widget, the editor and the call with a plain
            // width would wrap at different widths, and the comparison would mean nothing.
            ASSERT_EQ(editor->viewport()->width(), width);

            QStringList shown = ShownLines(*editor);
            ASSERT_FALSE(shown.isEmpty());
            // A text that ends with a line break must show an empty last line here, or the removal
            // below would not be testing that rule.
            ASSERT_TRUE(shown.constLast().isEmpty() || !text.endsWith(QLatin1Char('\n')));
            // Only one line is taken off: "two trailing\n\n" is shown as the text and two empty
            // lines, and keeps the text and one empty line. A lone "\n" keeps one empty line.
            if (shown.constLast().isEmpty()) {
                shown.removeLast();  // the empty line after a final line break is not counted
            }
            EXPECT_EQ(DisplayLines(text, NoteFont(), width), shown);
            // This form takes the font, the width and the wrap mode from the editor itself.
            EXPECT_EQ(DisplayLines(*editor), shown);
        }
    }
}

TEST(MemoLinesTest, LongTextsReallyWrapAndLoseNothing) {
    for (const QString& text : {kAscii, kJapanese, kLongWord}) {
        SCOPED_TRACE(text.toStdString());
        const QStringList lines = DisplayLines(text, NoteFont(), 100);
        // More than two lines, so that the text has wrapped at least twice.
        EXPECT_GT(lines.size(), 2);
        // These texts hold no line breaks, so joining the lines has to give the text back whole.
        // The blank at which a line wraps stays at the end of that line.
        EXPECT_EQ(lines.join(QString()), text);
    }
    // Word boundaries are preferred: every line of the English text ends after a blank or at
    // the end of the text.
    const QStringList lines = DisplayLines(kAscii, NoteFont(), 100);
    // The last line is left out, as it ends with the text and not with a blank.
    for (int i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].endsWith(QLatin1Char(' '))) << lines[i].toStdString();
    }
}

TEST(MemoLinesTest, EmptyAndLineBreakOnlyTexts) {
    // No text gives no lines at all, while a single line break gives one empty line. Callers can
    // tell the two apart.
    EXPECT_EQ(DisplayLines(QString(), NoteFont(), 186), QStringList());
    EXPECT_EQ(DisplayLines(QStringLiteral("\n"), NoteFont(), 186), QStringList{QString()});
    EXPECT_EQ(DisplayLines(QStringLiteral("a\n\nb\n"), NoteFont(), 186),
              (QStringList{"a", "", "b"}));
    // A carriage return and a line feed together are one line end; taken separately they would put
    // an empty line between a and b.
    EXPECT_EQ(DisplayLines(QStringLiteral("a\r\nb"), NoteFont(), 186), (QStringList{"a", "b"}));
    // No width: no wrapping.
    EXPECT_EQ(DisplayLines(kAscii, NoteFont(), 0), QStringList{kAscii});
}

TEST(MemoLinesTest, AHiddenEditorGivesTheLinesItWillShow) {
    for (const QString& text : {kAscii, kJapanese}) {
        SCOPED_TRACE(text.toStdString());

        // Never shown at all.
        auto never = NoteEditor(text, 90);
        const QStringList whileHidden = DisplayLines(*never);
        EXPECT_EQ(whileHidden, DisplayLines(text, NoteFont(), 90));

        // Shown wide, hidden (a stuck note), then narrowed while hidden.
        auto editor = NoteEditor(text, 200);
        // Shown at 200 px first, so that the document's own layout holds lines of that width. Qt
        // holds back the resize event of a hidden widget until it is shown, so after the change to
        // 90 px those lines are out of date, and DisplayLines must not take them over.
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        editor->hide();
        editor->resize(90, 46);
        EXPECT_EQ(DisplayLines(*editor), whileHidden);

        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        EXPECT_EQ(DisplayLines(*editor), whileHidden);
        // The editor's own layout has caught up by now and agrees with what was worked out while
        // it was hidden.
        EXPECT_EQ(ShownLines(*editor), whileHidden);
    }
}

TEST(MemoLinesTest, AFramedEditorWrapsInsideItsFrame) {
    QPlainTextEdit framed;
    framed.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    framed.setFont(NoteFont());
    framed.setPlainText(kAscii);
    framed.resize(120, 60);
    // Taken before the first show, when the viewport has not yet been fitted inside the frame; the
    // frame's share of the width has to be allowed for in the calculation.
    const QStringList hidden = DisplayLines(framed);

    framed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&framed));
    // Makes sure that the frame really takes some of the 120 px; without that the test would prove
    // nothing about frames.
    ASSERT_LT(framed.viewport()->width(), 120);
    EXPECT_EQ(hidden, ShownLines(framed));
    EXPECT_EQ(DisplayLines(framed), hidden);
}

TEST(MemoLinesTest, FollowTheEditorsFont) {
    auto editor = NoteEditor(kAscii, 150);
    const QStringList small = DisplayLines(*editor);
    QFont big = NoteFont();
    big.setPixelSize(20);
    editor->setFont(big);
    const QStringList large = DisplayLines(*editor);
    EXPECT_GT(large.size(), small.size());
    // The larger font has to be used for the whole layout: the lines are those of the plain text
    // at 20 px, not merely more of them.
    EXPECT_EQ(large, DisplayLines(kAscii, big, 150));
}

TEST(MemoLinesTest, AHeldTextServesTheEditorUntilItsDocumentChanges) {
    auto editor = NoteEditor(kAscii, 150);
    DisplayLinesCache cache;
    // Tells the cache which text the editor shows, so that it need not copy it out of the
    // document. The claim holds only until the document changes.
    cache.Holds(*editor, kAscii);
    // Laid out from the held text itself, not from a copy out of the document.
    EXPECT_EQ(cache.Places(*editor).text().constData(), kAscii.constData());
    EXPECT_EQ(cache.Lines(*editor), DisplayLines(*editor));

    // The changes run in this order on one editor, and the undo needs the typing before it. The
    // cache is not told about any of them and has to notice by itself that the held text is out of
    // date.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"typed", [&] { QTest::keyClicks(editor.get(), QStringLiteral(" more words")); }},
        {"undone", [&] { editor->undo(); }},
        {"replaced", [&] { editor->setPlainText(kJapanese); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        const QString before = editor->toPlainText();
        change();
        // A change that left the text alone would let a stale cache pass.
        ASSERT_NE(editor->toPlainText(), before);
        const DisplayLinesCache::LinePlaces places = cache.Places(*editor);
        EXPECT_EQ(places.text(), editor->toPlainText());
        EXPECT_EQ(places.ToList(), DisplayLines(*editor));
    }
}

TEST(MemoLinesTest, LinesLaidOutAheadAreThoseOfALayoutWhenAskedFor) {
    // Large enough to be laid out ahead, and to take longer than the pause hook's first ask.
    QString text;
    while (text.size() < 4'000'000) {
        text += kAscii + u'\n' + kJapanese + u'\n' + kLongWord + u' ' + kAscii + u'\n';
    }
    // The same wrap mode and document margin that a plain text editor starts with, put together by
    // hand because there is no editor here.
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const DisplayLinesCache::Input input{text, NoteFont(), 150, option,
                                         QTextDocument().documentMargin()};
    DisplayLinesCache::Input narrower = input;
    narrower.width = 90;
    // The reference comes from a cache that was not asked to lay out ahead.
    const QStringList expected = DisplayLinesCache().Lines(input);

    DisplayLinesCache ahead;
    ahead.LayOutAhead(input);
    EXPECT_EQ(ahead.Lines(input), expected);

    DisplayLinesCache other;
    // Prepared for 150 px and asked for 90 px: the lines made ahead do not fit the question and
    // must not be handed out.
    other.LayOutAhead(input);
    EXPECT_EQ(other.Lines(narrower), DisplayLinesCache().Lines(narrower));

    // Typed into before its lines were asked for: the layout ahead is what the new one mends.
    DisplayLinesCache typed;
    typed.LayOutAhead(input);
    DisplayLinesCache::Input edited = input;
    edited.text.insert(edited.text.size() / 2, QStringLiteral("typed in the middle "));
    EXPECT_EQ(typed.Lines(edited), DisplayLinesCache().Lines(edited));

    DisplayLinesCache stopped;
    stopped.LayOutAhead(input);
    // A hook that returns false stops the layout at the first ask, so the places come back
    // incomplete.
    SetLayoutPauseHook([] { return false; });
    const bool complete = stopped.Places(input).complete();
    // The hook is set by a free function and not on one cache. It is taken off before any further
    // layout, which it would otherwise cut short as well.
    SetLayoutPauseHook({});
    EXPECT_FALSE(complete);
    // What the hook cut short is never kept.
    EXPECT_EQ(stopped.Lines(input), expected);
}

TEST(MemoLinesTest, LinesLaidOutAheadSideBySideAreThoseOfALayoutAlone) {
    // More texts than threads are kept, each large enough to be laid out ahead.
    constexpr std::size_t kTexts = 12;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    std::vector<DisplayLinesCache::Input> inputs;
    std::vector<QStringList> expected;
    for (std::size_t i = 0; i < kTexts; ++i) {
        // The leading number makes the texts differ, so a cache that got the lines of another one
        // would be caught.
        QString text = QString::number(i) + u' ';
        while (text.size() < 300'000) {
            text += kAscii + u'\n' + kJapanese + u' ' + kLongWord + u'\n';
        }
        // The widths alternate between 150 and 90 px, so that neighbouring layouts also differ in
        // their wrapping.
        inputs.push_back(
            {text, NoteFont(), i % 2 == 0 ? 150 : 90, option, QTextDocument().documentMargin()});
        expected.push_back(DisplayLinesCache().Lines(inputs.back()));
    }
    // One entry for each text; the length of the first serves for all of them, as they are built
    // to nearly the same size.
    const std::vector<qsizetype> lengths(kTexts, inputs.front().text.size());
    {
        const AheadLayoutThreads threads(lengths);
        // Declared after the threads and therefore destroyed before them: these caches go away
        // while the threads are still there.
        std::array<DisplayLinesCache, kTexts> caches;
        for (std::size_t i = 0; i < kTexts; ++i) {
            caches[i].LayOutAhead(inputs[i]);
        }
        for (std::size_t i = 0; i < kTexts; ++i) {
            EXPECT_EQ(caches[i].Lines(inputs[i]), expected[i]) << i;
        }
    }
    // The threads end with layouts still waiting or under way: those are laid out when asked.
    std::array<DisplayLinesCache, kTexts> caches;
    {
        // The reverse of the block above: the caches live on while the threads end at the closing
        // brace, right after the layouts were handed over.
        const AheadLayoutThreads threads(lengths);
        for (std::size_t i = 0; i < kTexts; ++i) {
            caches[i].LayOutAhead(inputs[i]);
        }
    }
    for (std::size_t i = 0; i < kTexts; ++i) {
        const DisplayLinesCache::LinePlaces places = caches[i].Places(inputs[i]);
        // A layout broken off by the end of the threads must not be passed on as a finished one.
        EXPECT_TRUE(places.complete()) << i;
        EXPECT_EQ(places.ToList(), expected[i]) << i;
    }
}

TEST(MemoLinesTest, TheCacheFollowsEveryChangeTheLinesDependOn) {
    auto editor = NoteEditor(kAscii, 150);
    DisplayLinesCache cache;
    QStringList before = cache.Lines(*editor);
    EXPECT_EQ(before, DisplayLines(*editor));
    // Asked again with nothing changed, the cache has to give the same lines.
    EXPECT_EQ(cache.Lines(*editor), before);

    QFont big = NoteFont();
    big.setPixelSize(20);
    // The changes add up on one editor, from its text to its wrapping. It stays hidden up to the
    // "shown" entry, so the first width change happens without a resize event reaching it.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"text", [&] { editor->setPlainText(kJapanese); }},
        {"typed", [&] { QTest::keyClicks(editor.get(), QStringLiteral(" more words")); }},
        {"font", [&] { editor->setFont(big); }},
        {"width while hidden", [&] { editor->resize(90, 46); }},
        {"shown",
         [&] {
             // Showing the editor alone would leave the lines as they are and fail the check that
             // they differ, so the width changes with it.
             editor->resize(200, 46);
             editor->show();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
         }},
        {"wrap mode", [&] { editor->setWordWrapMode(QTextOption::WrapAnywhere); }},
        {"no wrap", [&] { editor->setLineWrapMode(QPlainTextEdit::NoWrap); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        const QStringList after = DisplayLines(*editor);
        ASSERT_NE(after, before);  // each change must matter for the case to show anything
        EXPECT_EQ(cache.Lines(*editor), after);
        before = after;
    }
}

// The line lengths of each fixture text, by its kind, length and width.
std::map<std::tuple<QString, int, int>, QList<qsizetype>> FixtureLines() {
    QFile file(QStringLiteral(PETARIKO_TEST_FIXTURES "/display_lines.txt"));
    // ASSERT cannot be used in a function that returns a value. If the file does not open, the map
    // stays empty and the caller's check of the count stops the test.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    std::map<std::tuple<QString, int, int>, QList<qsizetype>> fixtures;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        // A fixture line holds kind, length and width, a colon, and then the line lengths, with
        // equal neighbours folded. For example "kind 300 120: 18*2 7" stands for the lengths 18,
        // 18 and 7.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        const QStringList key = line.left(colon).split(QLatin1Char(' '));
        QList<qsizetype> lengths;
        for (const QString& run : line.mid(colon + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList parts = run.split(QLatin1Char('*'));
            // A run without a star counts once.
            for (int i = 0; i < (parts.size() > 1 ? parts[1].toInt() : 1); ++i) {
                lengths << parts[0].toInt();
            }
        }
        fixtures[{key[0], key[1].toInt(), key[2].toInt()}] = lengths;
    }
    return fixtures;
}

TEST(MemoLinesTest, LongLinesBreakAsTheWholeParagraphLayoutBrokeThem) {
    const auto fixtures = FixtureLines();
    // The loop below would pass on an empty or shortened fixture file without checking anything,
    // so the count is fixed. A repeated key would overwrite its first entry and lower it too.
    ASSERT_EQ(fixtures.size(), 48u);
    for (const auto& [key, expected] : fixtures) {
        const auto& [kindName, length, width] = key;
        SCOPED_TRACE(
            QStringLiteral("%1 %2 at %3 px").arg(kindName).arg(length).arg(width).toStdString());
        LongTextKind kind = LongTextKind::LatinWords;
        for (const LongTextKind k : {LongTextKind::LatinWords, LongTextKind::LatinRun,
                                     LongTextKind::JapaneseRun, LongTextKind::JapaneseWords}) {
            if (kindName == QLatin1String(LongTextKindName(k))) {
                kind = k;
            }
        }
        const QString text = LongText(kind, length);
        const QStringList lines = DisplayLines(text, LongTextFont(), width);
        QList<qsizetype> lengths;
        for (const QString& line : lines) {
            lengths << line.size();
        }
        // Only lengths are recorded, so this shows where the lines break but not what they hold;
        // the join after it covers the text.
        EXPECT_EQ(lengths, expected);
        EXPECT_EQ(lines.join(QString()), text);
    }
}

// A paragraph over the whole-layout limit laid out a window at a time, on widths where a window
// holds only a few lines of some hundreds of characters: the lines of the whole paragraph, in
// bounded time (the windows grow until enough lines are sure).
TEST(MemoLinesTest, AParagraphOfWideLinesLaidOutInWindowsGivesTheWholeParagraphsLines) {
    const QString text = LongText(LongTextKind::LatinWords, 6000);
    for (const int width : {1500, 4000, 6000, 9000, 16000}) {
        SCOPED_TRACE(width);
        auto editor = NoteEditor(text, width);
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        // Worked out before the child starts, so the alarm there times only the layout under test.
        const QStringList whole = ShownLines(*editor);
        // The text has to wrap even at 16000 px for the comparison to say anything.
        ASSERT_GT(whole.size(), 1);
        // In a child with an alarm, so that a layout that never ends fails the test.
        EXPECT_EXIT(
            {
                ::alarm(10);
                std::_Exit(DisplayLines(text, NoteFont(), width) == whole ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST(MemoLinesTest, ParagraphsEndWhereTheDocumentEndsThem) {
    const QString line = LongText(LongTextKind::LatinWords, 300);
    // Mixes the characters that may end a paragraph with a tab, a form feed and a vertical tab.
    // Which of them do end one is not written down here: the document decides, and DisplayLines
    // has to agree.
    const QString texts[] = {
        line + "\r\n" + line,        line + "\r" + line + "\n",  line + QChar(0x2029) + line,
        line + QChar(0x2028) + line, "\n\r\n\r" + line + "\n\n", line + "\t\f\v" + line,
    };
    for (const QString& text : texts) {
        QTextDocument document;
        document.setDefaultFont(NoteFont());
        document.setPlainText(text);
        QStringList expected;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            // Each block is laid out as a text of its own. An empty one gives no lines that way,
            // yet it is a display line inside a larger text, so it is added by hand just below.
            expected << DisplayLines(block.text(), NoteFont(), 150);
            if (block.text().isEmpty()) {
                expected << QString();
            }
        }
        // The empty line after a final line end is not counted, as in the comparison with the real
        // editor.
        if (!expected.isEmpty() && expected.constLast().isEmpty()) {
            expected.removeLast();
        }
        EXPECT_EQ(DisplayLines(text, NoteFont(), 150), expected) << text.toStdString();
    }
}

// After each edit the cache lays out only the paragraphs that changed; its lines must be those
// of a fresh layout whatever the edit did to the paragraphs around it.
TEST(MemoLinesTest, AnEditGivesTheLinesOfAFreshLayout) {
    const QString start = QStringLiteral("first paragraph of words\n") + kJapanese + "\n\n" +
                          kAscii + "\n" + kLongWord + "\nlast";
    // Each edit works on the result of the one before. The first line end is at 24, so the
    // insertion at 40 falls into the Japanese paragraph; removing that line end then joins the
    // first two paragraphs, and the new one at 10 splits them elsewhere. "All replaced" leaves a
    // text that was one paragraph of the old one.
    const std::pair<const char*, std::function<QString(QString)>> edits[] = {
        {"typed in the middle", [](QString t) { return t.insert(40, QStringLiteral("xyz ")); }},
        {"line end removed", [](QString t) { return t.remove(t.indexOf('\n'), 1); }},
        {"line end added", [](QString t) { return t.insert(10, '\n'); }},
        {"first character", [](QString t) { return t.remove(0, 1); }},
        {"last character", [](QString t) { return t + QStringLiteral("!"); }},
        {"line end at the end", [](QString t) { return t + '\n'; }},
        {"same text again", [](QString t) { return t; }},
        {"empty paragraphs", [](QString t) { return QStringLiteral("\n\n") + t + "\n\n"; }},
        {"all replaced", [](QString) { return kAscii; }},
        {"emptied", [](QString) { return QString(); }},
        {"filled", [&](QString) { return start; }},
    };
    auto editor = NoteEditor(start, 120);
    DisplayLinesCache cache;
    ASSERT_EQ(cache.Lines(*editor), DisplayLines(*editor));
    for (const auto& [what, edit] : edits) {
        SCOPED_TRACE(what);
        // Even a small edit replaces the document's whole text, so the document does not tell
        // which paragraphs stayed the same.
        editor->setPlainText(edit(editor->toPlainText()));
        EXPECT_EQ(cache.Lines(*editor), DisplayLines(*editor));
    }
}

TEST(MemoLinesTest, TheFirstLinesOfAHugeTextAreTheStartOfAllItsLines) {
    const QString text = LongText(LongTextKind::LatinRun, 300000) + "\n" +
                         LongText(LongTextKind::JapaneseWords, 300000);
    auto editor = NoteEditor(text, 186);
    DisplayLinesCache cache;
    // Asked of a fresh cache, before all lines are known. The second request for first lines comes
    // after the full layout, so both ways are compared with the same list.
    const QStringList first = cache.FirstLines(*editor, 20);
    ASSERT_EQ(first.size(), 20);
    const QStringList all = cache.Lines(*editor);
    EXPECT_EQ(first, all.mid(0, 20));
    EXPECT_EQ(cache.FirstLines(*editor, 5), all.mid(0, 5));
    // Lines carry no line break, so the joined lines lack just the one at index 300000 between the
    // two paragraphs.
    EXPECT_EQ(all.join(QString()), text.left(300000) + text.mid(300001));
}

// Every character, alone and in the pairs that matter, comes back as from an editor's document.
TEST(MemoLinesTest, EditorPlainTextIsTheDocumentsRoundTrip) {
    const auto roundTrip = [](const QString& text) {
        QTextDocument document;
        document.setPlainText(text);
        return document.toPlainText();
    };
    QStringList texts = {QStringLiteral("a\r\nb"), QStringLiteral("\r\r\n\n\r"),
                         QStringLiteral("\r\n\r\n"), QStringLiteral("\u2029\r\n\u00a0\r"),
                         QString()};
    // The counter is wider than 16 bits on purpose: a char16_t would wrap from 0xFFFF to 0 and the
    // loop would not end. Halves of surrogate pairs are passed through on their own as well.
    for (char32_t ch = 0; ch < 0x10000; ++ch) {
        // Letters on both sides keep the tested character away from the start and the end of the
        // text.
        texts << QStringLiteral("a") + QChar(char16_t(ch)) + QStringLiteral("b");
    }
    for (const QString& text : texts) {
        ASSERT_EQ(EditorPlainText(text), roundTrip(text)) << text.toUtf8().toHex().toStdString();
    }
}

}  // namespace

TEST(MemoLinesTest, ALargeTextLaidOutInThreadsGivesTheLinesOfEachPartLaidOutAlone) {
    // Parts small enough to be laid out on one thread; the whole, several megabytes of them,
    // is shared among threads. Paragraphs are laid out each on its own, so the lines of the
    // whole are those of its parts one after another.
    const QStringList kinds = {
        LongText(LongTextKind::LatinWords, 300),   LongText(LongTextKind::JapaneseRun, 150),
        LongText(LongTextKind::LatinRun, 2500),    LongText(LongTextKind::JapaneseWords, 3000),
        kAscii + QStringLiteral("\t") + kJapanese, QString(),
    };
    QStringList parts;
    for (int i = 0; i < 16; ++i) {
        QStringList paragraphs;
        for (int j = 0; j < 60; ++j) {
            // Shifts the kinds from part to part: part 0 begins with kind 0, part 1 with kind 1
            // because 7 % 6 is 1, and part 6 with kind 0 again. The empty kind puts empty
            // paragraphs inside the parts.
            paragraphs << kinds.at((i * 7 + j) % kinds.size());
        }
        // A last empty paragraph of a text is not a display line; of a part inside, it is.
        paragraphs << kAscii;
        parts << paragraphs.join(u'\n');
    }
    // The parts are joined by one line end, so no paragraph reaches from one part into the next.
    const QString whole = parts.join(u'\n');
    ASSERT_GT(whole.size(), 900'000);
    // Width 0 means no wrapping, so there the lines are the paragraphs themselves.
    for (const int width : {0, 120, 333}) {
        QStringList expected;
        for (const QString& part : parts) {
            expected << DisplayLines(part, NoteFont(), width);
        }
        const QStringList lines = DisplayLines(whole, NoteFont(), width);
        // The sizes are compared first, and the lists then inside EXPECT_TRUE, so a failure prints
        // the width and not two huge lists of lines.
        ASSERT_EQ(lines.size(), expected.size()) << width;
        EXPECT_TRUE(lines == expected) << width;
    }
}
