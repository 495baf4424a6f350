// The program's own share of the start-up load and of each save, on the offscreen platform, so
// that no X server's round trips hide it: making one note from its record, showing and painting
// it; and taking the records of every note, as each autosave does before it compares and writes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>

#include <string>
#include <vector>

#include "bench_settings.h"
#include "note/postit_menu.h"
#include "note/postit_record.h"
#include "note/postit_window.h"
#include "platform/application.h"
#include "support/sample_records.h"

namespace {

// The start-up benchmark's notes: two lines of Japanese text, spread over the screen.
NoteRecord SampleNote(int index, bool stuck) {
    const std::string number = std::to_string(index);
    return SampleRecord({"メモ " + number, "二行目のテキスト " + number}, index % 40 * 42,
                        index / 40 % 25 * 40, 200, 80, stuck ? nfStuck : 0);
}

void BM_LoadNote(benchmark::State& state) {
    const bool stuck = state.range(0) != 0;
    int index = 0;
    for (auto _ : state) {
        auto* note = new TfrmPostit(NoteMenuCommands(), BenchSettings());
        note->ApplyRecord(SampleNote(index++, stuck), 0);
        note->show();
        note->raise();
        QApplication::processEvents();
        delete note;
    }
}
BENCHMARK(BM_LoadNote)->ArgName("stuck")->Arg(0)->Arg(1);

void BM_RecordsOfNotes(benchmark::State& state) {
    std::vector<TfrmPostit*> notes;
    for (int i = 0; i < state.range(0); ++i) {
        auto* note = new TfrmPostit(NoteMenuCommands(), BenchSettings());
        note->ApplyRecord(SampleNote(i, i % 2 != 0), 0);
        note->show();
        notes.push_back(note);
    }
    QApplication::processEvents();
    for (auto _ : state) {
        std::vector<NoteRecord> records;
        for (const TfrmPostit* note : notes) {
            records.push_back(ToRecord(*note));
        }
        benchmark::DoNotOptimize(records);
    }
    for (TfrmPostit* note : notes) {
        delete note;
    }
}
BENCHMARK(BM_RecordsOfNotes)->ArgName("notes")->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
