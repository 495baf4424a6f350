#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

// The mouse as the platform drives it: it moves in screen coordinates, and the control that took
// the press gets every event until the release, in its coordinates at the moment of the event.
class Mouse {
  public:
    void Press(QWidget* control, QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = {}) {
        control_ = control;
        global_ = control->mapToGlobal(at);
        button_ = button;
        Send(QEvent::MouseButtonPress, button, button, modifiers);
    }
    void MoveBy(int dx, int dy, Qt::KeyboardModifiers modifiers = {}) {
        global_ += QPoint(dx, dy);
        Send(QEvent::MouseMove, Qt::NoButton, button_, modifiers);
    }
    void Release() { Send(QEvent::MouseButtonRelease, button_, Qt::NoButton, {}); }
    // A whole drag with the left button: pressed at at, moved by (dx, dy) and released.
    void Drag(QWidget* control, QPoint at, int dx, int dy) {
        Press(control, at);
        MoveBy(dx, dy);
        Release();
    }
    // Hovering with no button held, as the note's mouse tracking reports it.
    static void Hover(QWidget* control, QPoint at) {
        QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(control->mapToGlobal(at)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(control, &event);
    }

  private:
    void Send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers) {
        QMouseEvent event(type, QPointF(control_->mapFromGlobal(global_)), QPointF(global_), button,
                          buttons, modifiers);
        QApplication::sendEvent(control_, &event);
    }

    QWidget* control_ = nullptr;
    QPoint global_;
    Qt::MouseButton button_ = Qt::LeftButton;
};
