#include "platform/stacking.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/screen.h"
#include "platform/x11_display.h"

namespace {

bool IsDialog(const QWidget* window) {
    return window->windowType() == Qt::Dialog || window->windowType() == Qt::Sheet;
}

bool IsOnTop(const QWidget* window) {
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

class LayerKeeper : public QObject {
  public:
    explicit LayerKeeper(QObject* owner)
        : QObject(owner), above_(x11::Atom("_NET_WM_STATE_ABOVE")) {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::ZOrderChange &&
            type != QEvent::WindowStateChange) {
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || !widget->isWindow() || restacking_) {
            return false;
        }
        if (type == QEvent::WindowStateChange) {
            // Some window managers (openbox) offer to minimise any dialog; a minimised dialog
            // could not be found again, as notes stay out of the task bar: it comes back.
            if (IsDialog(widget) && widget->isMinimized()) {
                // Asked while the window manager is still minimising it, the dialog may end up
                // minimised all the same, the toolkit believing it shown: it is looked at again
                // a moment later, as the window manager holds it.
                for (const int delayMs : {0, 250, 1000, 3000}) {
                    QTimer::singleShot(delayMs, this, [dialog = QPointer<QWidget>(widget)] {
                        if (dialog == nullptr || !dialog->isVisible()) {
                            return;
                        }
                        const xcb_window_t id = x11::NativeId(dialog);
                        if (dialog->isMinimized()) {
                            dialog->showNormal();
                        } else if (x11::Iconic(id)) {
                            x11::MapAgain(id);
                        } else {
                            return;
                        }
                        dialog->activateWindow();
                    });
                }
            }
            return false;
        }
        // The show event comes before the map: the window manager reads the list then.
        if (type == QEvent::Show && IsDialog(widget)) {
            x11::AddStatesBeforeMap(x11::NativeId(widget), {above_});
        }
        if (!pending_) {
            pending_ = true;
            QMetaObject::invokeMethod(this, &LayerKeeper::Restack, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    // Without a window manager a window mapped or raised lands on top of all: the upper layers
    // are raised again over it, bottom to top.
    void Restack() {
        pending_ = false;
        if (x11::Connection() == nullptr || x11::WindowManagerRuns()) {
            return;
        }
        restacking_ = true;
        const QList<QWidget*> forms = Screen::instance().forms();
        for (auto form = forms.rbegin(); form != forms.rend(); ++form) {  // the last used on top
            if ((*form)->isVisible() && IsOnTop(*form) && !IsDialog(*form)) {
                (*form)->raise();
            }
        }
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && IsDialog(window)) {
                window->raise();
            }
        }
        restacking_ = false;
    }

    xcb_atom_t above_;
    bool pending_ = false;
    bool restacking_ = false;
};

}  // namespace

void KeepLayers(QObject* owner) {
    static QPointer<LayerKeeper> keeper;
    if (keeper.isNull() && qApp != nullptr) {
        keeper = new LayerKeeper(owner);
    }
}
