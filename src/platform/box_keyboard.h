#pragma once

#include <QElapsedTimer>
#include <QObject>

class QWidget;

// Keeps a box that opens while the user types from being answered by the keys already under way:
// keys that reach the box in its first moments on the screen are dropped. The keyboard goes back
// to the window it came from when the box closes, as for every window (platform/focus_return.h).
class BoxKeyboardGuard : public QObject {
  public:
    static constexpr int kDeafMs = 700;

    explicit BoxKeyboardGuard(QWidget* box);
    ~BoxKeyboardGuard() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool Deaf() const { return !shown_.isValid() || shown_.elapsed() < kDeafMs; }

    QWidget* box_;
    QElapsedTimer shown_;
};
