// The program as users run it, with a probe that tells the start-up benchmark when every note
// window has been painted once: one line "startup-painted <ms since the epoch>" on stderr. With
// PETARIKO_PROBE_TEXT set, a note counts once its text has been painted: its face or its editor.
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
    FirstPaintProbe(std::size_t notes, bool text) : notes_(notes), text_(text) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) {
            return false;
        }
        QObject* note = watched;
        if (text_) {
            const bool face = watched->objectName() == QLatin1String("pbxPostit");
            const bool editor = watched->parent() != nullptr &&
                                watched->parent()->objectName() == QLatin1String("memPostit");
            note = face ? watched->parent() : editor ? watched->parent()->parent() : nullptr;
        }
        if (qobject_cast<TfrmPostit*>(note) != nullptr && painted_.insert(note).second &&
            painted_.size() == notes_) {
            const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::system_clock::now().time_since_epoch());
            std::fprintf(stderr, "startup-painted %lld\n", static_cast<long long>(now.count()));
            qApp->removeEventFilter(this);
        }
        return false;
    }

  private:
    std::size_t notes_;
    bool text_;
    std::set<QObject*> painted_;
};

}  // namespace

// PETARIKO_PROBE_NOTES: how many note windows the data file makes.
int main(int argc, char** argv) {
    const char* notes = std::getenv("PETARIKO_PROBE_NOTES");
    const auto count = static_cast<std::size_t>(notes != nullptr ? std::atol(notes) : 1);
    const bool text = std::getenv("PETARIKO_PROBE_TEXT") != nullptr;
    return RunProgram(
        argc, argv, [count, text] { qApp->installEventFilter(new FirstPaintProbe(count, text)); });
}
