#include "platform/focus_return.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <utility>

#include "platform/screen.h"

namespace {

// Menus, tooltips and outlines never hold the keyboard for long: they are left to Qt.
bool IsWatched(const QObject* object) {
    const auto* widget = qobject_cast<const QWidget*>(object);
    if (widget == nullptr || !widget->isWindow()) {
        return false;
    }
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool || type == Qt::Sheet;
}

QWidget* UsedLast(const QWidget* except) {
    for (QWidget* form : Screen::instance().forms()) {
        if (form != except && form->isVisible()) {
            return form;
        }
    }
    return nullptr;
}

class FocusReturn : public QObject {
  public:
    explicit FocusReturn(QObject* owner) : QObject(owner) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            given_.clear();  // the user picks a window of their own
            return false;
        }
        if (event->type() == QEvent::WindowActivate) {
            KeepGiven(watched);
            return false;
        }
        if (event->type() != QEvent::Show && event->type() != QEvent::Hide) {
            return false;
        }
        if (!IsWatched(watched)) {
            return false;
        }
        auto* window = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show) {
            QWidget* active = QApplication::activeWindow();
            openers_.insert(window, active != nullptr && active != window ? active : nullptr);
            return false;
        }
        QWidget* active = QApplication::activeWindow();
        if (active == nullptr || active == window) {
            // Once the hide is over: a window shown again at once (the topmost switch makes it
            // anew) keeps the keyboard itself.
            QMetaObject::invokeMethod(
                this,
                [this, closed = QPointer<QWidget>(window), opener = openers_.value(window)] {
                    GiveBack(closed, opener);
                },
                Qt::QueuedConnection);
        }
        openers_.remove(window);
        return false;
    }

  private:
    void GiveBack(const QPointer<QWidget>& closed, const QPointer<QWidget>& opener) {
        if (closed != nullptr && closed->isVisible()) {
            return;
        }
        QWidget* active = QApplication::activeWindow();
        if (active != nullptr && active->isVisible() &&
            !Screen::instance().forms().contains(active)) {
            return;  // a window opened meanwhile (a box after a dialog) has it
        }
        QWidget* target =
            opener != nullptr && opener->isVisible() ? opener.data() : UsedLast(closed.data());
        if (target != nullptr && target != active) {
            target->activateWindow();
            given_ = target;
            givenAt_.start();
        }
    }

    // Some window managers (xfwm4) give the keyboard to a window of their choice a moment after
    // a window closed, after the program gave it back: the note it was given to takes it again.
    void KeepGiven(QObject* activated) {
        if (given_.isNull() || activated == given_.data()) {
            return;
        }
        if (givenAt_.elapsed() > kGraceMs || !given_->isVisible() ||
            !Screen::instance().forms().contains(qobject_cast<QWidget*>(activated))) {
            given_.clear();
            return;
        }
        QPointer<QWidget> target = std::exchange(given_, nullptr);
        target->activateWindow();
    }

    static constexpr qint64 kGraceMs = 1000;

    QHash<QWidget*, QPointer<QWidget>> openers_;
    QPointer<QWidget> given_;
    QElapsedTimer givenAt_;
};

}  // namespace

void ReturnKeyboardOnClose(QObject* owner) {
    static QPointer<FocusReturn> watcher;
    if (watcher.isNull() && qApp != nullptr) {
        watcher = new FocusReturn(owner);
    }
}
