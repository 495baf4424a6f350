#include "platform/task_bar.h"

#include "platform/x11_display.h"

#include <QtGui/qguiapplication_platform.h>
#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr std::uint32_t kNetWmStateAdd = 1;
// The desktop number that stands for every workspace.
constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;

// The X11 side: the connection, the atoms, and the windows kept out of the task bar.
class TaskBarKeeper : public QObject, public QAbstractNativeEventFilter {
  public:
    // One for the application, gone with it.
    static TaskBarKeeper* Instance() {
        static QPointer<TaskBarKeeper> keeper;
        if (keeper.isNull()) {
            keeper = Make();
        }
        return keeper.data();
    }

    void Keep(QWidget* window) {
        window->installEventFilter(this);
        kept_.insert(window);
        connect(window, &QObject::destroyed, this, [this](QObject* gone) { kept_.remove(gone); });
        if (NativeId(window) != 0 && window->isVisible()) {
            AskWindowManager(window);
            if (allDesktops_) {
                AskForDesktop(window, kAllDesktops);
            }
        }
    }

    void SetOnAllDesktops(bool on) {
        if (on == allDesktops_) {
            return;
        }
        allDesktops_ = on;
        const std::uint32_t desktop = on ? kAllDesktops : CurrentDesktop();
        for (QObject* kept : std::as_const(kept_)) {
            auto* window = static_cast<QWidget*>(kept);
            if (NativeId(window) == 0) {
                continue;
            }
            if (window->isVisible()) {
                AskForDesktop(window, desktop);
            } else if (on) {
                WriteDesktop(NativeId(window));
            } else {
                xcb_delete_property(connection_, NativeId(window), netWmDesktop_);
                xcb_flush(connection_);
            }
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (auto* surface = qobject_cast<QWindow*>(watched)) {
            if (event->type() == QEvent::PlatformSurface) {
                const auto id = static_cast<xcb_window_t>(surface->winId());
                // A native window made anew is not mapped yet.
                if (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                    QPlatformSurfaceEvent::SurfaceCreated) {
                    WriteStates(id);
                    WriteDesktop(id);
                } else {
                    written_.erase(id);
                }
            }
            return false;
        }
        // The show event comes before the window is mapped.
        if (event->type() == QEvent::Show) {
            auto* window = static_cast<QWidget*>(watched);
            if (QWindow* surface = window->windowHandle()) {
                surface->installEventFilter(this);
            }
            if (const xcb_window_t id = NativeId(window)) {
                WriteStates(id);
                WriteDesktop(id);
                ++ownWrites_[id];  // Qt's, as it maps the window
            }
        }
        return false;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
            ownWrites_.erase(reinterpret_cast<const xcb_map_notify_event_t*>(event)->window);
            return false;
        }
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) {
            return false;
        }
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->atom == netWmState_ && notify->state == XCB_PROPERTY_NEW_VALUE &&
            KeptWindow(notify->window) != nullptr) {
            // The lists written before the map, ours and then Qt's, which holds ours: nothing to
            // check, and Qt would read each again, one round trip for every window shown.
            if (const auto own = ownWrites_.find(notify->window); own != ownWrites_.end()) {
                if (--own->second == 0) {
                    ownWrites_.erase(own);
                }
                return true;
            }
            // The window manager's changes: the lists are read together once the events in hand
            // are handled, in one round trip.
            if (toCheck_.empty()) {
                QMetaObject::invokeMethod(this, &TaskBarKeeper::CheckStates, Qt::QueuedConnection);
            }
            toCheck_.push_back(notify->window);
        }
        return false;
    }

  private:
    TaskBarKeeper(xcb_connection_t* connection, xcb_window_t root)
        : connection_(connection),
          root_(root),
          netWmState_(x11::Atom("_NET_WM_STATE")),
          skipTaskbar_(x11::Atom("_NET_WM_STATE_SKIP_TASKBAR")),
          skipPager_(x11::Atom("_NET_WM_STATE_SKIP_PAGER")),
          sticky_(x11::Atom("_NET_WM_STATE_STICKY")),
          netWmDesktop_(x11::Atom("_NET_WM_DESKTOP")),
          netCurrentDesktop_(x11::Atom("_NET_CURRENT_DESKTOP")) {
        qGuiApp->installNativeEventFilter(this);
    }

    static TaskBarKeeper* Make() {
        xcb_connection_t* connection = x11::Connection();
        if (connection == nullptr || x11::Root() == XCB_WINDOW_NONE) {
            return nullptr;
        }
        auto* keeper = new TaskBarKeeper(connection, x11::Root());
        keeper->setParent(qGuiApp);
        return keeper;
    }

    static xcb_window_t NativeId(const QWidget* window) { return x11::NativeId(window); }

    // The kept window that has that native window now; a change of flags gives a window a new
    // one.
    QWidget* KeptWindow(xcb_window_t id) const {
        QWidget* window = QWidget::find(static_cast<WId>(id));
        return window != nullptr && kept_.contains(window) && NativeId(window) == id ? window
                                                                                     : nullptr;
    }

    // Asks for the state lists of every window whose list changed, then reads the answers: a
    // shown window whose list the window manager rewrote without the two states gets them back.
    void CheckStates() {
        std::vector<xcb_window_t> windows;
        windows.swap(toCheck_);
        std::sort(windows.begin(), windows.end());
        windows.erase(std::unique(windows.begin(), windows.end()), windows.end());
        std::vector<xcb_get_property_cookie_t> cookies;
        cookies.reserve(windows.size());
        for (const xcb_window_t window : windows) {
            cookies.push_back(
                xcb_get_property(connection_, 0, window, netWmState_, XCB_ATOM_ATOM, 0, 1024));
        }
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const bool skips = HasSkipStates(cookies[i]);
            QWidget* window = KeptWindow(windows[i]);
            if (!skips && window != nullptr && window->isVisible()) {
                AskWindowManager(window);
            }
        }
    }

    bool HasSkipStates(xcb_get_property_cookie_t cookie) const {
        const std::vector<xcb_atom_t> states = Atoms(cookie);
        const auto has = [&](xcb_atom_t atom) {
            return std::find(states.begin(), states.end(), atom) != states.end();
        };
        return has(skipTaskbar_) && has(skipPager_);
    }

    // Before a map the window's own list is what the window manager reads; Qt then adds the
    // states its flags ask for (on top, ...) to what it finds there. A native window not shown
    // before has no list yet, so it is written without asking for it: no round trip for each
    // window the program starts with.
    void WriteStates(xcb_window_t window) {
        std::vector<xcb_atom_t> states;
        if (!written_.insert(window).second) {
            states = States(window);
        }
        for (const xcb_atom_t atom : {skipTaskbar_, skipPager_}) {
            if (std::find(states.begin(), states.end(), atom) == states.end()) {
                states.push_back(atom);
            }
        }
        // xfwm4 reads every workspace from the sticky state only, and puts a window it is not
        // given on the last workspace.
        states.erase(std::remove(states.begin(), states.end(), sticky_), states.end());
        if (allDesktops_) {
            states.push_back(sticky_);
        }
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, netWmState_, XCB_ATOM_ATOM,
                            32, static_cast<std::uint32_t>(states.size()), states.data());
        xcb_flush(connection_);
        ++ownWrites_[window];
    }

    std::vector<xcb_atom_t> States(xcb_window_t window) const {
        return Atoms(xcb_get_property(connection_, 0, window, netWmState_, XCB_ATOM_ATOM, 0, 1024));
    }

    std::vector<xcb_atom_t> Atoms(xcb_get_property_cookie_t cookie) const {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection_, cookie, nullptr), &std::free);
        std::vector<xcb_atom_t> states;
        if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
            states.assign(atoms, atoms + xcb_get_property_value_length(reply.get()) / 4);
        }
        return states;
    }

    std::uint32_t CurrentDesktop() const {
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(connection_, 0, root_, netCurrentDesktop_, XCB_ATOM_CARDINAL, 0, 1);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection_, cookie, nullptr), &std::free);
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 4) {
            return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        }
        return 0;
    }

    // Before a map the window manager reads the desktop from the window; without the setting the
    // window manager chooses, as for any window, and nothing is written.
    void WriteDesktop(xcb_window_t window) {
        if (allDesktops_) {
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, netWmDesktop_,
                                XCB_ATOM_CARDINAL, 32, 1, &kAllDesktops);
            xcb_flush(connection_);
        }
    }

    void AskForDesktop(QWidget* window, std::uint32_t desktop) {
        AskAbout(window, netWmDesktop_, {desktop, 1});  // 1: from an application
    }

    // A client message about a window to the window manager, through the root window.
    void AskAbout(QWidget* window, xcb_atom_t type, std::initializer_list<std::uint32_t> data) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = NativeId(window);
        message.type = type;
        std::copy(data.begin(), data.end(), message.data.data32);
        xcb_send_event(connection_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
    }

    // A mapped window's states are changed by asking the window manager.
    void AskWindowManager(QWidget* window) {
        AskAbout(window, netWmState_, {kNetWmStateAdd, skipTaskbar_, skipPager_, 1});
    }

    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_atom_t netWmState_;
    xcb_atom_t skipTaskbar_;
    xcb_atom_t skipPager_;
    xcb_atom_t sticky_;
    xcb_atom_t netWmDesktop_;
    xcb_atom_t netCurrentDesktop_;
    bool allDesktops_ = false;
    QSet<QObject*> kept_;
    std::vector<xcb_window_t> toCheck_;
    std::unordered_set<xcb_window_t> written_;  // native windows that have had a list
    // State lists written before a window's map whose notices have not come back yet.
    std::unordered_map<xcb_window_t, int> ownWrites_;
};

}  // namespace

void KeepOutOfTaskBar(QWidget* window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    if (TaskBarKeeper* keeper = TaskBarKeeper::Instance()) {
        keeper->Keep(window);
    }
}

void SetOnAllWorkspaces(bool on) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    if (TaskBarKeeper* keeper = TaskBarKeeper::Instance()) {
        keeper->SetOnAllDesktops(on);
    }
}

void SetStaysOnTop(QWidget* window, bool onTop) {
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) {
        return;
    }
    // Changing the flags of a visible window hides it: show it again where it was, and give the
    // new window the activation and the keyboard the old one had.
    const bool wasVisible = window->isVisible();
    const bool wasActive = wasVisible && window->isActiveWindow();
    const QPointer<QWidget> focus = window->focusWidget();
    const QRect bounds = window->geometry();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    window->setGeometry(bounds);
    // On X11 Qt would make the native window anew only while mapping it, too late to give the
    // new one its states: it is made anew as the window is shown, before the map.
    if (QWindow* surface = window->windowHandle();
        surface != nullptr && QGuiApplication::platformName() == QLatin1String("xcb")) {
        surface->destroy();
    }
    if (wasVisible) {
        window->show();
    }
    if (wasActive) {
        window->activateWindow();
        if (focus != nullptr && focus->window() == window) {
            focus->setFocus(Qt::OtherFocusReason);
        }
    }
}
