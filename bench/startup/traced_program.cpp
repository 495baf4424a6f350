// The program as users run it, with a probe that tells the start-up benchmark when every note
// window has been painted once: one line "startup-painted <ms since the epoch>" on stderr.
#include <QApplication>
#include <QEvent>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "app/program.h"
#include "note/postit_window.h"

namespace {

class FirstPaintProbe : public QObject {
  public:
    explicit FirstPaintProbe(std::size_t notes) : notes_(notes) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && qobject_cast<TfrmPostit*>(watched) != nullptr &&
            painted_.insert(watched).second && painted_.size() == notes_) {
            const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::system_clock::now().time_since_epoch());
            std::fprintf(stderr, "startup-painted %lld\n", static_cast<long long>(now.count()));
            qApp->removeEventFilter(this);
        }
        return false;
    }

  private:
    std::size_t notes_;
    std::set<QObject*> painted_;
};

}  // namespace

// PETARIKO_PROBE_NOTES: how many note windows the data file makes.
int main(int argc, char** argv) {
    const char* notes = std::getenv("PETARIKO_PROBE_NOTES");
    const auto count = static_cast<std::size_t>(notes != nullptr ? std::atol(notes) : 1);
    return RunProgram(argc, argv,
                      [count] { qApp->installEventFilter(new FirstPaintProbe(count)); });
}
