// Long texts cost what short ones do: a note with a line of a megabyte made from its record and
// shown, the history preview of a 5 MB entry painted, a key typed into a 5 MB note until its
// editor has painted it (offscreen platform). The autosave after a key in a 100 MB note is in
// autosave_bench.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench_settings.h"
#include "dialogs/log_preview.h"
#include "note/postit_menu.h"
#include "note/postit_record.h"
#include "note/postit_window.h"
#include "records/note_flags.h"
#include "support/long_texts.h"
#include "support/note_parts.h"
#include "support/sample_records.h"

namespace {

// Until everything posted, paints included, has been handled.
void Settle() {
    QApplication::processEvents();
    QApplication::processEvents();
}

void BM_ShowNoteWithAMegabyteLine(benchmark::State& state) {
    const bool stuck = state.range(0) != 0;
    const NoteRecord record =
        SampleRecord({LongText(LongTextKind::LatinWords, 1 << 20).toStdString()}, 100, 100, 300,
                     200, stuck ? nfStuck : 0);
    for (auto _ : state) {
        auto note = std::make_unique<TfrmPostit>(NoteMenuCommands(), BenchSettings());
        note->ApplyRecord(record, 0);
        note->show();
        Settle();
        // The start-up load compares every note's record with the file.
        benchmark::DoNotOptimize(ToRecord(*note));
        state.PauseTiming();
        note.reset();
        Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowNoteWithAMegabyteLine)
    ->ArgName("stuck")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_HistoryPreviewOfALargeEntry(benchmark::State& state) {
    const QString text = LongText(LongTextKind::JapaneseWords, 5 << 20);
    QWidget sample;
    sample.resize(400, 300);
    for (auto _ : state) {
        auto preview = std::make_unique<TLogPreview>(&sample, BenchSettings());
        preview->resize(300, 200);
        preview->SetText(text);
        sample.show();
        preview->show();
        preview->findChild<QWidget*>(QStringLiteral("pbxLog_Upper"))->repaint();
        Settle();
        state.PauseTiming();
        preview.reset();
        Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HistoryPreviewOfALargeEntry)->Unit(benchmark::kMillisecond)->Iterations(3);

// One key typed into an editor, until it has painted it.
void TypeAKeyAndPaint(QPlainTextEdit* editor) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(editor, &release);
    editor->viewport()->repaint();
    Settle();
}

// A note of 5 MB in lines of 100 bytes, as a long pasted text is stored, in the edit state.
void BM_KeyToPaintInA5MBNote(benchmark::State& state) {
    std::vector<std::string> lines((std::size_t{5} << 20) / 100, std::string(99, 'x') + "y");
    TfrmPostit note(NoteMenuCommands(), BenchSettings());
    note.ApplyRecord(SampleRecord(std::move(lines), 100, 100, 400, 300, 0), 0);
    note.show();
    Settle();
    QPlainTextEdit* editor = EditorOf(&note);
    editor->setFocus();
    for (auto _ : state) {
        TypeAKeyAndPaint(editor);
    }
}
BENCHMARK(BM_KeyToPaintInA5MBNote)->Unit(benchmark::kMillisecond)->Iterations(20);

// The text of 10 or 5 MB: lines of 100 bytes, or one paragraph of words.
std::vector<std::string> LargeText(int megabytes, bool paragraph) {
    if (paragraph) {
        return {LongText(LongTextKind::LatinWords, megabytes << 20).toStdString()};
    }
    return std::vector<std::string>((std::size_t(megabytes) << 20) / 100,
                                    std::string(99, 'x') + "y");
}

// A note of 10 MB made from its record and shown, with the record the start-up load compares.
void BM_OpenA10MBNote(benchmark::State& state) {
    const bool stuck = state.range(0) != 0;
    const NoteRecord record =
        SampleRecord(LargeText(10, state.range(1) != 0), 100, 100, 300, 200, stuck ? nfStuck : 0);
    for (auto _ : state) {
        auto note = std::make_unique<TfrmPostit>(NoteMenuCommands(), BenchSettings());
        note->ApplyRecord(record, 0);
        note->show();
        Settle();
        benchmark::DoNotOptimize(ToRecord(*note));
        state.PauseTiming();
        note.reset();
        Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenA10MBNote)
    ->ArgNames({"stuck", "paragraph"})
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The yardstick of the note's editor: a bare one, as big as the note's and holding its text.
std::unique_ptr<QPlainTextEdit> BareEditor(const QString& text) {
    auto editor = std::make_unique<QPlainTextEdit>();
    editor->setFrameShape(QFrame::NoFrame);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setGeometry(100, 100, 394, 294);
    editor->setPlainText(text);
    editor->show();
    Settle();
    return editor;
}

// A key typed into one paragraph of 5 MB in the edit state, until the editor has painted it;
// bare:1 the same in a bare editor.
void BM_KeyToPaintInA5MBParagraph(benchmark::State& state) {
    std::unique_ptr<QPlainTextEdit> bare;
    std::unique_ptr<TfrmPostit> note;
    QPlainTextEdit* editor = nullptr;
    if (state.range(0) != 0) {
        bare = BareEditor(QString::fromStdString(LargeText(5, true).front()));
        editor = bare.get();
    } else {
        note = std::make_unique<TfrmPostit>(NoteMenuCommands(), BenchSettings());
        note->ApplyRecord(SampleRecord(LargeText(5, true), 100, 100, 400, 300, 0), 0);
        note->show();
        Settle();
        editor = EditorOf(note.get());
    }
    editor->setFocus();
    for (auto _ : state) {
        TypeAKeyAndPaint(editor);
    }
}
BENCHMARK(BM_KeyToPaintInA5MBParagraph)
    ->ArgName("bare")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The first click into a shown note of text in the edit state, until the editor it makes has
// painted; then a key typed. bare: a bare editor given the text and shown, what the toolkit's
// editor takes before it can be clicked at all.
void TimeTheFirstClick(benchmark::State& state, const std::vector<std::string>& text, bool bare) {
    QString joined;
    for (const std::string& line : text) {
        joined +=
            (joined.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromStdString(line);
    }
    double keyMs = 0;
    double longestFreezeMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TfrmPostit> note;
        std::unique_ptr<QPlainTextEdit> bareEditor;
        if (!bare) {
            note = std::make_unique<TfrmPostit>(NoteMenuCommands(), BenchSettings());
            note->ApplyRecord(SampleRecord(text, 100, 100, 400, 300, 0), 0);
            note->show();
            Settle();
        }
        state.ResumeTiming();
        QPlainTextEdit* editor = nullptr;
        if (bare) {
            bareEditor = BareEditor(joined);
            editor = bareEditor.get();
        } else {
            QWidget* face = FaceOf(note.get());
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20),
                              face->mapToGlobal(QPointF(20, 20)), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(face, &press);
            // The editor comes once its document, made on another thread, is there: the event
            // loop goes on meanwhile, and its longest turn is how long the window froze.
            while ((editor = note->findChild<QPlainTextEdit*>()) == nullptr) {
                const auto turn = std::chrono::steady_clock::now();
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
                longestFreezeMs = std::max(
                    longestFreezeMs,
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - turn)
                        .count());
            }
            const auto paint = std::chrono::steady_clock::now();
            editor->viewport()->repaint();
            Settle();
            longestFreezeMs = std::max(
                longestFreezeMs,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - paint)
                    .count());
        }
        state.PauseTiming();
        const auto keyStart = std::chrono::steady_clock::now();
        TypeAKeyAndPaint(editor);
        keyMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - keyStart)
                .count();
        note.reset();
        bareEditor.reset();
        Settle();
        state.ResumeTiming();
    }
    state.counters["key_ms"] = keyMs / static_cast<double>(state.iterations());
    if (!bare) {
        state.counters["freeze_ms"] = longestFreezeMs;
    }
}

void BM_FirstClickIntoA10MBLine(benchmark::State& state) {
    TimeTheFirstClick(state, LargeText(10, true), state.range(0) != 0);
}
BENCHMARK(BM_FirstClickIntoA10MBLine)
    ->ArgName("bare")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The same for the largest texts of short lines whose editor is made at the first click: what
// a note of many lines that is not used saves at the start costs the click.
void BM_FirstClickIntoANoteOfLines(benchmark::State& state) {
    TimeTheFirstClick(state, LargeText(int(state.range(0)), false), state.range(1) != 0);
}
BENCHMARK(BM_FirstClickIntoANoteOfLines)
    ->ArgNames({"MB", "bare"})
    ->ArgsProduct({{1, 3, 10, 100}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
