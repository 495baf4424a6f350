/*
 * Tracks the desktop's monitors and the application's forms for the whole run. Qt's screen signals
 * are funnelled into monitorsChanged(), while the size and monitor queries ask Qt afresh unless
 * test values override them. Forms are held as plain pointers that the list does not own; an event
 * filter on each one reorders the list on activation and drops a form that is being destroyed.
 */
#include "platform/screen.h"

#include "core/captions.h"
#include "platform/accessible_windows.h"
#include "platform/focus_return.h"
#include "platform/stacking.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// virtualGeometry() spans all monitors of the primary's desktop: two of 1920x1080 side by side
// give 3840x1080. Without a primary screen the null rectangle makes Width() and Height() 0.
QRect VirtualDesktop() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary != nullptr ? primary->virtualGeometry() : QRect();
}

}  // namespace

Screen::Screen() {
    // The constructor runs once, at the first instance() call, so the application object must
    // exist by then: otherwise nothing below is connected, and no later call tries again.
    if (qGuiApp == nullptr) {
        return;
    }
    ReturnKeyboardOnClose(this);
    // instance() is still initialising its static here. The restacking calls instance() too, but
    // only from a queued call; calling it directly from this constructor would re-enter the
    // initialisation, which is undefined.
    KeepLayers(this);
    PresentWindowsToScreenReaders();
    for (QScreen* monitor : QGuiApplication::screens()) {
        WatchMonitor(monitor);
    }
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* monitor) {
        WatchMonitor(monitor);
        emit monitorsChanged();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] { emit monitorsChanged(); });
}

void Screen::WatchMonitor(QScreen* monitor) {
    connect(monitor, &QScreen::geometryChanged, this, [this] { emit monitorsChanged(); });
}

std::vector<Rect> Screen::Monitors() const {
    // A test's list wins over a test's size, and an empty list is returned as it is, not taken as
    // unset.
    if (testMonitors_) {
        return *testMonitors_;
    }
    if (testWidth_ != 0 || testHeight_ != 0) {
        return {{0, 0, testWidth_, testHeight_}};  // a test's desktop is one monitor of its size
    }
    std::vector<Rect> monitors;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary != nullptr) {
        const QRect g = primary->geometry();
        monitors.push_back({g.x(), g.y(), g.width(), g.height()});
    }
    for (const QScreen* monitor : QGuiApplication::screens()) {
        // The primary is already in the list, so it is skipped here to appear only once.
        if (monitor != primary) {
            const QRect g = monitor->geometry();
            monitors.push_back({g.x(), g.y(), g.width(), g.height()});
        }
    }
    return monitors;
}

void Screen::SetMonitorsForTests(std::optional<std::vector<Rect>> monitors) {
    testMonitors_ = std::move(monitors);
    emit monitorsChanged();
}

Screen& Screen::instance() {
    // Never destroyed: forms may still be torn down after main returns.
    static Screen* screen = new Screen;
    return *screen;
}

int Screen::Width() const {
    if (testWidth_ != 0 || testHeight_ != 0) {
        return testWidth_;
    }
    return VirtualDesktop().width();
}

int Screen::Height() const {
    if (testWidth_ != 0 || testHeight_ != 0) {
        return testHeight_;
    }
    return VirtualDesktop().height();
}

void Screen::SetSizeForTests(int width, int height) {
    testWidth_ = width;
    testHeight_ = height;
}

QWidget* Screen::Forms(int index) const {
    if (index < 0 || index >= forms_.size()) {
        return nullptr;
    }
    return forms_[index];
}

void Screen::AddForm(QWidget* form) {
    // A second add would install the destroyed() connection twice.
    if (form == nullptr || forms_.contains(form)) {
        return;
    }
    forms_.append(form);
    form->installEventFilter(this);
    // The widget is half destroyed by then: the pointer is only compared, never used.
    connect(form, &QObject::destroyed, this, [this, form] {
        if (forms_.removeAll(form) != 0) {
            emit formRemoved(form);
        }
    });
    emit formAdded(form);
}

void Screen::RemoveForm(QWidget* form) {
    // An unlisted form, or a null one, stops here before the pointer is used. The rest undoes what
    // AddForm() set up, so the form can be added again without a doubled connection.
    if (forms_.removeAll(form) == 0) {
        return;
    }
    form->removeEventFilter(this);
    disconnect(form, &QObject::destroyed, this, nullptr);
    emit formRemoved(form);
}

void Screen::MoveToFront(QWidget* form) {
    const qsizetype index = forms_.indexOf(form);
    // Index -1 is a form not listed and 0 is one already in front; neither moves. With A, B, C,
    // moving C gives C, A, B, and the others keep their order.
    if (index > 0) {
        forms_.move(index, 0);
    }
}

QList<QWidget*> Screen::FormsWithCaption(const QString& caption) const {
    QList<QWidget*> found;
    for (QWidget* form : forms_) {
        if (form->windowTitle() == caption) {
            found.append(form);
        }
    }
    return found;
}

bool Screen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // The cast relies on AddForm() installing this filter on widgets only.
        MoveToFront(static_cast<QWidget*>(watched));
    } else if (event->type() == QEvent::Destroy) {
        // Sent from the widget's destructor, before destroyed(): no walk meets it half torn down.
        forms_.removeAll(static_cast<QWidget*>(watched));
    }
    // The base class returns false, so the form still receives the event.
    return QObject::eventFilter(watched, event);
}

bool IsNoteCaption(const QString& caption) {
    return caption == QString::fromUtf8(captions::kNote);
}
