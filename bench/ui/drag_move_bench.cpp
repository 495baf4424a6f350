// The work of one mouse move of a drag in which the window follows the mouse (msFill), on the
// offscreen platform: the handler, the move or resize of the note and every repaint it causes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QMouseEvent>

#include "bench_settings.h"
#include "note/postit_look.h"
#include "note/postit_menu.h"
#include "note/postit_window.h"
#include "platform/application.h"
#include "support/note_parts.h"

namespace {

// Counts the paints of a note and of its parts.
class PaintCounter : public QObject {
  public:
    long paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

void Send(QWidget* control, QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, control->mapFromGlobal(QPointF(global)), QPointF(global), button,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(control, &event);
}

// A shown note of two lines at (100, 100), 192 x 52, drawn once before the measuring starts.
TfrmPostit* MakeNote(bool stuck) {
    auto* note = new TfrmPostit(NoteMenuCommands(), BenchSettings());
    note->SetText(QStringLiteral("買い物リスト\n牛乳、卵、パン"));
    note->move(100, 100);
    note->show();
    if (stuck) {
        pumPostit_EditClick(*note);
    }
    QApplication::processEvents();
    return note;
}

// Back and forth by one pixel, so every move changes the window and the note stays in place.
void Drag(benchmark::State& state, TfrmPostit* note, QWidget* control, QPoint press) {
    PaintCounter counter;
    for (QWidget* part : {static_cast<QWidget*>(note), static_cast<QWidget*>(FaceOf(note)),
                          EditorOf(note)->viewport()}) {
        part->installEventFilter(&counter);
    }
    QPoint mouse = control->mapToGlobal(press);
    Send(control, QEvent::MouseButtonPress, mouse, Qt::LeftButton);
    int step = 1;
    for (auto _ : state) {
        mouse += QPoint(step, step);
        step = -step;
        Send(control, QEvent::MouseMove, mouse, Qt::LeftButton);
        QApplication::processEvents();
    }
    Send(control, QEvent::MouseButtonRelease, mouse, Qt::NoButton);
    state.counters["paints/move"] = benchmark::Counter(static_cast<double>(counter.paints) /
                                                       static_cast<double>(state.iterations()));
    delete note;
}

void BM_FillMove(benchmark::State& state) {
    TfrmPostit* note = MakeNote(true);
    Drag(state, note, FaceOf(note), QPoint(50, 20));
}
BENCHMARK(BM_FillMove);

void BM_FillResize(benchmark::State& state) {
    TfrmPostit* note = MakeNote(state.range(0) != 0);
    Drag(state, note, note, QPoint(190, 50));
}
BENCHMARK(BM_FillResize)->ArgName("stuck")->Arg(0)->Arg(1);

// One repaint of a stuck note's face holding a text of range(0) KiB, as a dropped file gives it:
// what bounds the capacity for dropped text.
void BM_FaceRepaint(benchmark::State& state) {
    TfrmPostit* note = MakeNote(true);
    const QString line = QStringLiteral("買い物リスト 牛乳、卵、パン call the office at 3pm\n");
    const qsizetype bytes = line.toUtf8().size();
    QString text;
    for (qsizetype size = 0; size < state.range(0) * 1024; size += bytes) {
        text += line;
    }
    note->SetText(text);
    for (auto _ : state) {
        FaceOf(note)->repaint();
    }
    delete note;
}
BENCHMARK(BM_FaceRepaint)
    ->ArgName("KiB")
    ->Arg(1)
    ->Arg(64)
    ->Arg(256)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond);

}  // namespace
