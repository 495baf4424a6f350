// What the user feels of the autosave after one key press: the longest time the window's thread
// does not answer (a timer on it ticks every 2 ms; the longest gap between its ticks), from the
// key until the data file holds it. Notes: 100 ordinary ones with or without one of 10 MB, and
// one note of 10 or 100 MB alone (lines of 100 bytes, as a long pasted text is stored). The data
// file is written to the system's temporary folder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/note_store.h"
#include "app/program_settings.h"
#include "core/file_access.h"
#include "core/program_paths.h"
#include "note/postit_menu.h"
#include "note/postit_window.h"
#include "records/data_file.h"
#include "settings/option_flags.h"
#include "support/note_parts.h"
#include "support/sample_records.h"
#include "support/temp_folder.h"

namespace {

NoteRecord BigNote(std::size_t bytes) {
    std::vector<std::string> lines(bytes / 100, std::string(99, 'x') + "y");
    return SampleRecord(std::move(lines), 300, 300, 400, 300, 0);
}

std::vector<NoteRecord> OrdinaryNotes() {
    std::vector<NoteRecord> notes;
    for (int i = 0; i < 100; ++i) {
        const std::string number = std::to_string(i);
        notes.push_back(SampleRecord({"メモ " + number, "二行目のテキスト " + number}, i % 40 * 24,
                                     i / 40 * 90, 200, 80, 0));
    }
    return notes;
}

struct Stall {
    qint64 longestGapMs = 0;
    qint64 keyToFileMs = 0;
};

// Types a key into the note and runs the event loop until the autosave has written it.
std::optional<Stall> TypeAndWaitForTheFile(NoteStore& store, TfrmPostit* note,
                                           const std::string& path, int key) {
    const std::optional<FileStamp> before = StampOf(path);
    EditorOf(note)->insertPlainText(QString::number(key % 10));
    QElapsedTimer sinceKey;
    sinceKey.start();
    QElapsedTimer sinceTick;
    sinceTick.start();
    Stall stall;
    QTimer ticks;
    ticks.setInterval(2);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        stall.longestGapMs = std::max(stall.longestGapMs, sinceTick.restart());
    });
    ticks.start();
    while (StampOf(path) == before || store.autosavePending() || store.saving()) {
        if (sinceKey.elapsed() > 120'000) {
            return std::nullopt;
        }
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    stall.longestGapMs = std::max(stall.longestGapMs, sinceTick.elapsed());
    stall.keyToFileMs = sinceKey.elapsed();
    return stall;
}

void RunAutosaveAfterKeys(benchmark::State& state, const std::vector<NoteRecord>& notes,
                          QPoint typedAt) {
    const TempFolder folder;
    SetProgramFilesBase(folder.File("petariko"));
    const std::string path = folder.File("petariko.dat");
    if (!SaveDataFile(path, notes, false)) {
        state.SkipWithError("the data file could not be written");
        return;
    }
    {
        ProgramSettings settings;
        NoteStore store(settings);
        if (!store.Load({0, 0})) {
            state.SkipWithError("the data file did not load");
            return;
        }
        QApplication::processEvents();
        TfrmPostit* typedInto = nullptr;
        for (TfrmPostit* note : TfrmPostit::AllNotes()) {
            if (note->pos() == typedAt) {
                typedInto = note;
            }
        }
        store.Save();
        int key = 0;
        qint64 keyToFileMs = 0;
        for (auto _ : state) {
            const std::optional<Stall> stall = TypeAndWaitForTheFile(store, typedInto, path, key++);
            if (!stall) {
                state.SkipWithError("the key never reached the file");
                break;
            }
            state.SetIterationTime(static_cast<double>(stall->longestGapMs) / 1000);
            keyToFileMs = std::max(keyToFileMs, stall->keyToFileMs);
        }
        state.counters["key_to_file_ms"] = static_cast<double>(keyToFileMs);
    }
    for (TfrmPostit* note : TfrmPostit::AllNotes()) {
        delete note;
    }
}

// The key goes to an ordinary note, the first one at the top left.
void BM_AutosaveAfterOneKey(benchmark::State& state) {
    std::vector<NoteRecord> notes = OrdinaryNotes();
    if (state.range(0) > 0) {
        notes.push_back(BigNote(static_cast<std::size_t>(state.range(0)) << 20));
    }
    RunAutosaveAfterKeys(state, notes, QPoint(0, 0));
}
BENCHMARK(BM_AutosaveAfterOneKey)
    ->ArgName("big_note_MB")
    ->Arg(0)
    ->Arg(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The key goes into the big note itself, of 10 or 100 MB.
void BM_AutosaveAfterAKeyInABigNote(benchmark::State& state) {
    RunAutosaveAfterKeys(state, {BigNote(static_cast<std::size_t>(state.range(0)) << 20)},
                         QPoint(300, 300));
}
BENCHMARK(BM_AutosaveAfterAKeyInABigNote)
    ->ArgName("MB")
    ->Arg(10)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
