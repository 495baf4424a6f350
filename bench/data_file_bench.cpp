/*
 * Measures reading, saving and serialising a data file of 1,000 notes. The three benchmarks share
 * the same generated notes; the two that use the disk each work in a temporary folder, while the
 * third builds just the text, so its time can be set against the save's. Rates are reported in
 * notes, not files.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "records/data_file.h"
#include "support/sample_records.h"
#include "support/temp_folder.h"

namespace {

constexpr int kNotes = 1000;

std::vector<NoteRecord> Notes() {
    std::vector<NoteRecord> notes;
    for (int i = 0; i < kNotes; ++i) {
        // The products wrap at different limits, which spreads the positions: note 33 gets 1221 %
        // 1200 = 21 and 1749 % 900 = 849. The last argument alternates between 0 and 1.
        notes.push_back(SampleRecord(
            {"買い物リスト " + std::to_string(i), "牛乳、卵、パン", "call the office at 3pm"},
            (i * 37) % 1200, (i * 53) % 900, 200, 80, static_cast<std::uint32_t>(i % 2)));
    }
    return notes;
}

void BM_ReadDataFile(benchmark::State& state) {
    const TempFolder folder;
    const std::string path = folder.File("petariko.dat");
    if (!SaveDataFile(path, Notes(), false)) {
        state.SkipWithError("cannot write the data file");
        return;
    }
    for (auto _ : state) {
        DataFileContents contents = ReadDataFile(path);
        benchmark::DoNotOptimize(contents);
        if (contents.records.size() != kNotes) {
            state.SkipWithError("data file did not read back");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kNotes);
}
BENCHMARK(BM_ReadDataFile);

// Includes the flush to disk that makes the save safe.
void BM_SaveDataFile(benchmark::State& state) {
    const TempFolder folder;
    const std::string path = folder.File("petariko.dat");
    const std::vector<NoteRecord> notes = Notes();
    const bool backup = state.range(0) != 0;
    // Each iteration saves to the same path, so from the second one on a file is already there.
    for (auto _ : state) {
        if (!SaveDataFile(path, notes, backup)) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kNotes);
}
BENCHMARK(BM_SaveDataFile)->ArgName("backup")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The text alone, without the file system.
void BM_DataFileText(benchmark::State& state) {
    const std::vector<NoteRecord> notes = Notes();
    for (auto _ : state) {
        std::string text = DataFileText(notes);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * kNotes);
}
BENCHMARK(BM_DataFileText);

}  // namespace
