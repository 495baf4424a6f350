#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "records/data_file.h"
#include "records/identity_merge.h"
#include "support/sample_records.h"

namespace {

constexpr std::size_t kNotes = 1000;
constexpr std::size_t kChangedEachSide = 10;
constexpr MachineId kOurs = 0xA;
constexpr MachineId kTheirs = 0xB;

// 1,000 notes both machines shared, each made on ours, with 100 tombstones of notes peeled
// before.
NoteSide Shared() {
    NoteSide side;
    for (std::size_t i = 0; i < kNotes; ++i) {
        VersionedNote note{
            SampleRecord({"買い物リスト " + std::to_string(i), "牛乳、卵、パン", "call the office"},
                         static_cast<int>((i * 37) % 1200), static_cast<int>((i * 53) % 900)),
            {DerivedNoteId("bench", {i}), {}, {}}};
        for (VersionVector& part : note.state.version.parts) {
            part.Bump(kOurs);
        }
        side.notes.push_back(note);
    }
    for (std::uint64_t i = 0; i < 100; ++i) {
        side.tombstones.push_back({DerivedNoteId("bench-peeled", {i}), {}, i});
    }
    return side;
}

void Type(VersionedNote& note, const std::string& text, MachineId machine) {
    const VersionedNote before = note;
    note.record.lines.back() += text;
    VersionUserChange(before, note, machine);
}

std::vector<NoteRecord> Records(const NoteSide& side) {
    std::vector<NoteRecord> records;
    for (const VersionedNote& note : side.notes) {
        records.push_back(note.record);
    }
    return records;
}

std::string FileText(const NoteSide& side) {
    NoteIdentities identities{{}, side.tombstones};
    for (const VersionedNote& note : side.notes) {
        identities.notes.push_back(note.state);
    }
    return DataFileText(Records(side), identities);
}

// The conflict copy typed in every 100th note, ours in the notes 50 after those, and both in
// note 1, whose texts are kept twice.
struct Sides {
    NoteSide ours = Shared();
    NoteSide theirs = ours;

    Sides() {
        for (std::size_t k = 0; k < kChangedEachSide; ++k) {
            Type(theirs.notes[k * 100], " theirs", kTheirs);
            Type(ours.notes[k * 100 + 50], " ours", kOurs);
        }
        Type(theirs.notes[1], " theirs", kTheirs);
        Type(ours.notes[1], " ours", kOurs);
    }
};

bool AsExpected(const IdentityMerge& merge) {
    return merge.notes.size() == kNotes + 1 && merge.conflicts == 1;
}

void BM_MergeByIdentity(benchmark::State& state) {
    const Sides sides;
    for (auto _ : state) {
        IdentityMerge merge = MergeByIdentity(sides.ours, sides.theirs);
        benchmark::DoNotOptimize(merge);
        if (!AsExpected(merge)) {
            state.SkipWithError("unexpected merge");
            break;
        }
    }
}
BENCHMARK(BM_MergeByIdentity)->Unit(benchmark::kMillisecond);

// What a conflict copy costs from its bytes: the copy parsed with its trailer, merged with the
// notes on the screen by identity, and the merged file's text with its trailer made.
void BM_MergeConflictCopy(benchmark::State& state) {
    const Sides sides;
    const std::string copy = FileText(sides.theirs);
    for (auto _ : state) {
        const DataFileContents theirs = ParseDataFile(copy);
        const IdentityMerge merge =
            MergeByIdentity(sides.ours, SideOf(theirs.records, theirs.identities));
        std::string text = FileText(merge.Side());
        benchmark::DoNotOptimize(text);
        if (theirs.trailer != TrailerState::kFits || !AsExpected(merge)) {
            state.SkipWithError("unexpected merge");
            break;
        }
    }
}
BENCHMARK(BM_MergeConflictCopy)->Unit(benchmark::kMillisecond);

}  // namespace
