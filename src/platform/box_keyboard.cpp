/*
 * Watches the whole application's events and drops keys aimed at the box or its children until
 * kDeafMs have passed since it was shown.
 */
#include "platform/box_keyboard.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "platform/focus_return.h"

BoxKeyboardGuard::BoxKeyboardGuard(QWidget* box) : box_(box) {
    qApp->installEventFilter(this);
    ReturnKeyboardOnClose(qApp);
}

BoxKeyboardGuard::~BoxKeyboardGuard() {
    qApp->removeEventFilter(this);
}

bool BoxKeyboardGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
            // Each show restarts the clock; before the first one shown_ is invalid and Deaf() is
            // true.
            if (watched == box_) {
                shown_.start();
            }
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut: {
            auto* widget = qobject_cast<QWidget*>(watched);
            // True swallows the key; keys for other windows pass.
            return widget != nullptr && (widget == box_ || box_->isAncestorOf(widget)) && Deaf();
        }
        default:
            return false;
    }
}
