#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "history/history_file.h"

namespace {

constexpr int kRecords = 10000;

NoteRecord Kept(int i) {
    NoteRecord note;
    note.lines = {"", "会議のメモ " + std::to_string(i), "資料を印刷する", "done"};
    note.left = 10;
    note.top = 20;
    note.width = 240;
    note.height = 120;
    note.color = kDefaultNoteColor;
    note.fontSize = 10;
    note.fontName = "IPAGothic";
    note.flags = 0x11;
    note.picturePath = i % 10 == 0 ? "/home/user/pictures/cat.bmp" : "";
    return note;
}

class Folder {
  public:
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "petariko-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string File(const char* name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Written in one go: appending 10,000 times with a flush each would dominate the setup.
void WriteHistory(const std::string& path) {
    std::string text;
    for (int i = 0; i < kRecords; ++i) {
        AppendNoteRecord(text, Kept(i));
    }
    std::ofstream(path, std::ios::binary) << text;
}

void BM_ReadHistory(benchmark::State& state) {
    const Folder folder;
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
    const Folder folder;
    const std::string path = folder.File("petariko.LOG");
    const bool backup = state.range(0) != 0;
    for (auto _ : state) {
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
