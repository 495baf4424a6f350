// The pause the user sees when the autosave runs after one key press, with one 10 MB note among
// 100 ordinary ones: taking the records of every note, comparing, and the safe replacement of the
// data file (written to the system's temporary folder).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>

#include <string>
#include <vector>

#include "app/note_store.h"
#include "core/program_paths.h"
#include "note/postit_menu.h"
#include "note/postit_window.h"
#include "records/data_file.h"
#include "settings/option_flags.h"
#include "support/note_parts.h"
#include "support/sample_records.h"
#include "support/temp_folder.h"

namespace {

std::vector<NoteRecord> Notes(std::size_t bigBytes) {
    std::vector<NoteRecord> notes;
    for (int i = 0; i < 100; ++i) {
        const std::string number = std::to_string(i);
        notes.push_back(SampleRecord({"メモ " + number, "二行目のテキスト " + number}, i % 40 * 24,
                                     i / 40 * 90, 200, 80, 0));
    }
    // Lines of 100 bytes, as a long pasted text would be stored.
    std::vector<std::string> lines(bigBytes / 100, std::string(99, 'x') + "y");
    notes.push_back(SampleRecord(std::move(lines), 300, 300, 400, 300, 0));
    return notes;
}

void BM_AutosaveAfterOneKey(benchmark::State& state) {
    const TempFolder folder;
    SetProgramFilesBase(folder.File("petariko"));
    if (!SaveDataFile(folder.File("petariko.dat"),
                      Notes(static_cast<std::size_t>(state.range(0)) << 20), false)) {
        state.SkipWithError("the data file could not be written");
        return;
    }
    NoteStore store;
    if (!store.Load(0x7503, {0, 0})) {
        state.SkipWithError("the data file did not load");
        return;
    }
    QApplication::processEvents();
    // The key goes to an ordinary note, the first one at the top left.
    TfrmPostit* typedInto = nullptr;
    for (TfrmPostit* note : TfrmPostit::AllNotes()) {
        if (note->pos() == QPoint(0, 0)) {
            typedInto = note;
        }
    }
    QPlainTextEdit* editor = EditorOf(typedInto);
    int key = 0;
    for (auto _ : state) {
        editor->insertPlainText(QString::number(key++ % 10));
        if (!store.Save()) {
            state.SkipWithError("the save failed");
            break;
        }
    }
    for (TfrmPostit* note : TfrmPostit::AllNotes()) {
        delete note;
    }
}
BENCHMARK(BM_AutosaveAfterOneKey)
    ->ArgName("big_note_MB")
    ->Arg(0)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
