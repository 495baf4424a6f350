#include "platform/caret_rest.h"

#include <QApplication>
#include <QEvent>

CaretRest::CaretRest(int restMs) : flashTime_(QApplication::cursorFlashTime()) {
    rest_.setSingleShot(true);
    rest_.setInterval(restMs);
    connect(&rest_, &QTimer::timeout, this, &CaretRest::Rest);
    qApp->installEventFilter(this);
    rest_.start();
}

CaretRest::~CaretRest() {
    qApp->removeEventFilter(this);
    Wake();
}

bool CaretRest::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::InputMethod:
        case QEvent::Wheel:
            // The restart costs nothing when the timer runs already.
            Wake();
            rest_.start();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void CaretRest::Rest() {
    resting_ = true;
    // Every editor follows the flash time: at 0 its caret stands shown, and blinks again when
    // the time comes back.
    QApplication::setCursorFlashTime(0);
}

void CaretRest::Wake() {
    if (resting_) {
        resting_ = false;
        QApplication::setCursorFlashTime(flashTime_);
    }
}
