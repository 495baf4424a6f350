/*
 * Times a three-way merge of 1,000 notes, first on records already in memory, then with the
 * parsing and serialising around it. Sides supplies both benchmarks with a common base and two
 * edited copies whose changes never touch the same note. Each loop checks the merged result and
 * stops the benchmark if it is not as expected.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "records/data_file.h"
#include "records/note_merge.h"
#include "support/sample_records.h"

namespace {

constexpr int kNotes = 1000;
constexpr int kChangedEachSide = 10;

std::vector<NoteRecord> Notes() {
    std::vector<NoteRecord> notes;
    for (int i = 0; i < kNotes; ++i) {
        notes.push_back(SampleRecord(
            {"買い物リスト " + std::to_string(i), "牛乳、卵、パン", "call the office at 3pm"},
            (i * 37) % 1200, (i * 53) % 900, 200, 80, static_cast<std::uint32_t>(i % 2)));
    }
    return notes;
}

// Theirs typed in every 100th note, ours in the notes 50 after those.
struct Sides {
    // Members are initialised in the order declared, so base has to stay ahead of the two copies
    // made from it.
    std::vector<NoteRecord> base = Notes();
    std::vector<NoteRecord> theirs = base;
    std::vector<NoteRecord> ours = base;

    Sides() {
        // k = 0 changes notes 0 and 50, k = 9 changes notes 900 and 950. More than 10 changes a
        // side would index past the 1,000 notes.
        for (int k = 0; k < kChangedEachSide; ++k) {
            theirs[static_cast<std::size_t>(k * 100)].lines.back() += " theirs";
            ours[static_cast<std::size_t>(k * 100 + 50)].lines.back() += " ours";
        }
    }
};

void BM_MergeNotes(benchmark::State& state) {
    const Sides sides;
    for (auto _ : state) {
        MergeResult result = MergeNotes(sides.base, sides.theirs, sides.ours);
        benchmark::DoNotOptimize(result);
        // The sides edit text but add or remove no note, so the count must stay the same.
        if (result.notes.size() != kNotes || result.conflicts != 0) {
            state.SkipWithError("unexpected merge");
            break;
        }
    }
}
BENCHMARK(BM_MergeNotes)->Unit(benchmark::kMillisecond);

// What a change from outside costs: both files' bytes parsed, merged with the notes on the
// screen, and the merged file's text made.
void BM_MergeDataFiles(benchmark::State& state) {
    const Sides sides;
    const std::string baseText = DataFileText(sides.base);
    const std::string theirsText = DataFileText(sides.theirs);
    for (auto _ : state) {
        // Base and theirs are parsed anew in each iteration to count towards the time; ours is
        // used straight from memory.
        const DataFileContents base = ParseDataFile(baseText);
        const DataFileContents theirs = ParseDataFile(theirsText);
        const MergeResult result = MergeNotes(base.records, theirs.records, sides.ours);
        std::string text = DataFileText(result.Records());
        benchmark::DoNotOptimize(text);
        if (result.notes.size() != kNotes) {
            state.SkipWithError("unexpected merge");
            break;
        }
    }
}
BENCHMARK(BM_MergeDataFiles)->Unit(benchmark::kMillisecond);

}  // namespace
