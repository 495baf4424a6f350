// The restore-from-history command from the menu click to the history dialog painted, with a
// history file of 10,000 kept notes of two lines each, on the offscreen platform; and opening its
// list there. The memory counter is the resident size the open dialog adds to the process.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <string>

#include "bench_settings.h"
#include "core/program_paths.h"
#include "dialogs/log_dialog.h"
#include "dialogs/log_select.h"
#include "note/postit_history.h"
#include "note/postit_menu.h"
#include "note/postit_window.h"
#include "records/history_file.h"
#include "support/sample_records.h"
#include "support/temp_folder.h"

namespace {

constexpr int kEntries = 10000;

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

// A program folder whose history file holds kEntries two-line notes.
struct HistoryFolder {
    HistoryFolder() {
        std::string text;
        for (int i = 0; i < kEntries; ++i) {
            const std::string number = std::to_string(i);
            AppendNoteRecord(text, SampleRecord({"メモ " + number, "二行目のテキスト " + number},
                                                i % 40 * 42, i / 40 % 25 * 40, 200, 80, 0));
        }
        SetProgramFilesBase(folder.File("petariko"));
        std::ofstream(folder.File("petariko.LOG"), std::ios::binary) << text;
    }
    TempFolder folder;
};

// Ends the dialog's modal loop once its first paint has been delivered, noting when that was.
class PaintedWatch : public QObject {
  public:
    QElapsedTimer clock;
    qint64 paintedNs = 0;
    double paintedMegabytes = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<TfrmLog*>(watched);
        if (dialog != nullptr && event->type() == QEvent::Paint && paintedNs == 0) {
            paintedNs = -1;
            // Queued, so the children painted in the same pass are counted.
            QTimer::singleShot(0, dialog, [this, dialog] {
                paintedNs = clock.nsecsElapsed();
                paintedMegabytes = ResidentMegabytes();
                dialog->reject();
            });
        }
        return false;
    }
};

void BM_RestoreCommandToDialogPainted(benchmark::State& state) {
    HistoryFolder history;
    auto* note = new TfrmPostit(NoteMenuCommands(), BenchSettings());
    note->show();
    QApplication::processEvents();
    PaintedWatch watch;
    qApp->installEventFilter(&watch);
    // The first dialog also pays for what any first window of the process loads (fonts, styles).
    double firstMegabytes = -1;
    double addedMegabytes = 0;
    for (auto _ : state) {
        watch.paintedNs = 0;
        const double before = ResidentMegabytes();
        watch.clock.start();
        pumPostit_New_LogClick(*note);
        if (watch.paintedNs <= 0) {
            state.SkipWithError("the dialog was not painted");
            break;
        }
        state.SetIterationTime(static_cast<double>(watch.paintedNs) / 1e9);
        const double added = watch.paintedMegabytes - before;
        if (firstMegabytes < 0) {
            firstMegabytes = added;
        } else {
            addedMegabytes = std::max(addedMegabytes, added);
        }
    }
    qApp->removeEventFilter(&watch);
    state.counters["first_added_MB"] = firstMegabytes;
    state.counters["added_MB"] = addedMegabytes;
    delete note;
}
BENCHMARK(BM_RestoreCommandToDialogPainted)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_OpenTheListOfAllEntries(benchmark::State& state) {
    HistoryFolder history;
    auto* note = new TfrmPostit(NoteMenuCommands(), BenchSettings());
    auto* dialog = new TfrmLog(note, BenchSettings());
    dialog->show();
    QApplication::processEvents();
    auto* list = dialog->findChild<TLogSelect*>(QStringLiteral("cmbLog_Select"));
    for (auto _ : state) {
        list->showPopup();
        QApplication::processEvents();
        list->hidePopup();
        QApplication::processEvents();
    }
    state.counters["entries"] = list->count();
    delete note;
}
BENCHMARK(BM_OpenTheListOfAllEntries)->Unit(benchmark::kMillisecond);

}  // namespace
