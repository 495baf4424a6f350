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

// Asked while the window manager is still minimising it (a compositing one animates that, for
// seconds when it is busy), a dialog may end up minimised all the same, the toolkit believing it
// shown: it is looked at a few times a second, as the window manager holds it, until it has
// stayed shown for a second, or for 20 s at most.
class DialogComeback : public QObject {
  public:
    DialogComeback(QWidget* dialog, QObject* owner) : QObject(owner), dialog_(dialog) {
        connect(&look_, &QTimer::timeout, this, &DialogComeback::Look);
        look_.start(kLookMs);
        QMetaObject::invokeMethod(this, &DialogComeback::Look, Qt::QueuedConnection);
    }

  private:
    static constexpr int kLookMs = 250;
    static constexpr int kLooks = 80;
    static constexpr int kShownLooks = 4;

    void Look() {
        if (dialog_ == nullptr || !dialog_->isVisible() || ++looks_ > kLooks) {
            look_.stop();
            deleteLater();
            return;
        }
        const xcb_window_t id = x11::NativeId(dialog_);
        if (dialog_->isMinimized()) {
            dialog_->showNormal();
        } else if (x11::Iconic(id)) {
            x11::MapAgain(id);
        } else {
            if (++shownLooks_ >= kShownLooks) {
                look_.stop();
                deleteLater();
            }
            return;
        }
        shownLooks_ = 0;
        dialog_->activateWindow();
    }

    QPointer<QWidget> dialog_;
    QTimer look_;
    int looks_ = 0;
    int shownLooks_ = 0;
};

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
                new DialogComeback(widget, this);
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
