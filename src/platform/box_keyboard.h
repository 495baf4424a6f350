#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QWidget;

// Keeps a box that opens while the user types from being answered by the keys already under way:
// keys that reach the box in its first moments on the screen are dropped. When the guard ends
// (the box has closed) the window that had the keyboard before gets it back.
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
    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;
};
