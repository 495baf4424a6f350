// メモの一覧 with 10,000 notes on the offscreen platform: a key typed into the search field until
// the list has been painted with the rows of the new query. The first key also folds every text
// once (first_key_ms); the figure is that of the keys after it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QListView>

#include <vector>

#include "dialogs/note_list_window.h"

namespace {

constexpr int kNotes = 10000;

// Notes of about noteBytes each, a few lines of Japanese and Latin words.
std::vector<NoteListEntry> SampleEntries(int noteBytes) {
    std::vector<NoteListEntry> entries;
    entries.reserve(kNotes);
    const QString line = QStringLiteral("買い物メモ milk and bread ﾊﾟﾝ ");
    for (int i = 0; i < kNotes; ++i) {
        QString text = QStringLiteral("メモ %1\n").arg(i);
        while (text.size() * 2 < noteBytes) {
            text += line + QString::number(i % 97) + u'\n';
        }
        entries.push_back({nullptr, text, QColor(255, 255, 128), i});
    }
    return entries;
}

// Counts the list's paints, which a query's new rows bring.
class PaintCount : public QObject {
  public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

// Types text's last character after the rest and waits until the list is painted with its rows.
void TypeAndWaitForPaint(NoteListWindow& list, QLineEdit& field, PaintCount& count,
                         const QString& before, QChar key, benchmark::State* state) {
    if (state != nullptr) {
        state->PauseTiming();
    }
    field.setText(before);
    while (!list.UpToDate()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    QApplication::processEvents();
    const int paints = count.paints;
    if (state != nullptr) {
        state->ResumeTiming();
    }
    field.insert(QString(key));
    while (!list.UpToDate() || count.paints == paints) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
}

void BM_KeyToListPainted(benchmark::State& state) {
    NoteListWindow list(
        SampleEntries(static_cast<int>(state.range(0))), [](QWidget*) {}, false);
    list.show();
    auto* field = list.findChild<QLineEdit*>(QStringLiteral("edtSearch"));
    PaintCount count;
    list.findChild<QListView*>(QStringLiteral("lstNotes"))->viewport()->installEventFilter(&count);
    QApplication::processEvents();

    QElapsedTimer first;
    first.start();
    TypeAndWaitForPaint(list, *field, count, QString(), u'm', nullptr);
    state.counters["first_key_ms"] = static_cast<double>(first.nsecsElapsed()) / 1e6;

    // Keys that narrow the list to a few rows and keys that leave most of it.
    const QString queries[] = {QStringLiteral("メモ 12"), QStringLiteral("ﾊﾟﾝ 4"),
                               QStringLiteral("MILK AND BREA")};
    const QChar keys[] = {u'3', u'2', u'D'};
    int i = 0;
    for (auto _ : state) {
        TypeAndWaitForPaint(list, *field, count, queries[i % 3], keys[i % 3], &state);
        ++i;
    }
}
BENCHMARK(BM_KeyToListPainted)
    ->ArgName("note_bytes")
    ->Arg(200)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
