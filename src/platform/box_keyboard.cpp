/*
 * Filters the events of the whole application while a box is up. The constructor must run before
 * the box opens, as it notes the window and widget that hold the keyboard then. The filter drops
 * early keys for the box and its children, and the destructor hands the keyboard back.
 */
#include "platform/box_keyboard.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

BoxKeyboardGuard::BoxKeyboardGuard(QWidget* box)
    : box_(box), window_(QApplication::activeWindow()), focus_(QApplication::focusWidget()) {
    qApp->installEventFilter(this);
}

BoxKeyboardGuard::~BoxKeyboardGuard() {
    qApp->removeEventFilter(this);
    // The window may have been deleted (the QPointer is then null) or hidden while the box ran.
    if (window_ == nullptr || !window_->isVisible()) {
        return;
    }
    window_->activateWindow();
    if (focus_ != nullptr && focus_->window() == window_) {
        focus_->setFocus(Qt::ActiveWindowFocusReason);
    }
}

bool BoxKeyboardGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
            if (watched == box_) {
                shown_.start();
            }
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut: {
            auto* widget = qobject_cast<QWidget*>(watched);
            return widget != nullptr && (widget == box_ || box_->isAncestorOf(widget)) && Deaf();
        }
        default:
            return false;
    }
}
