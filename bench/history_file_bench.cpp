/*
 * Times reading a history of 10,000 records and adding one record to it. Both benchmarks get their
 * file from WriteHistory, which builds the whole text in memory before writing it. One file serves
 * every read, while the append changes its file and needs a new one for each timed call.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "records/history_file.h"
#include "support/sample_records.h"
#include "support/temp_folder.h"

namespace {

constexpr int kRecords = 10000;

NoteRecord Kept(int i) {
    NoteRecord note = SampleRecord(
        {"", "会議のメモ " + std::to_string(i), "資料を印刷する", "done"}, 10, 20, 240, 120, 0x11);
    // Records 0, 10, 20 and so on carry a picture path, and so does Kept(0), which the append
    // benchmark adds.
    note.picturePath = i % 10 == 0 ? "/home/user/pictures/cat.bmp" : "";
    return note;
}

// Written in one go: appending 10,000 times with a flush each would dominate the setup.
void WriteHistory(const std::string& path) {
    std::string text;
    for (int i = 0; i < kRecords; ++i) {
        AppendNoteRecord(text, Kept(i));
    }
    // Opening truncates an earlier file, and the temporary stream closes at the end of the
    // statement, flushing the text before the caller goes on.
    std::ofstream(path, std::ios::binary) << text;
}

void BM_ReadHistory(benchmark::State& state) {
    const TempFolder folder;
    const std::string path = folder.File("petariko.LOG");
    WriteHistory(path);
    for (auto _ : state) {
        HistoryContents contents = ReadHistory(path);
        benchmark::DoNotOptimize(contents);
        if (contents.entries.size() != kRecords) {
            state.SkipWithError("history did not read back");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ReadHistory)->Unit(benchmark::kMillisecond);

// One keep-in-history on a file of 10,000 records, with its backup copy.
void BM_AppendToHistory(benchmark::State& state) {
    const TempFolder folder;
    const std::string path = folder.File("petariko.LOG");
    const bool backup = state.range(0) != 0;
    for (auto _ : state) {
        // Without this untimed rewrite, later iterations would append to an ever longer file.
        state.PauseTiming();
        WriteHistory(path);
        state.ResumeTiming();
        if (!AppendToHistory(path, Kept(0), backup)) {
            state.SkipWithError("append failed");
            break;
        }
    }
}
BENCHMARK(BM_AppendToHistory)->ArgName("backup")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
