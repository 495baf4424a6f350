#include "platform/x11_display.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace x11 {

namespace {

template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

}  // namespace

xcb_connection_t* Connection() {
    auto* native = qGuiApp != nullptr
                       ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                       : nullptr;
    return native != nullptr ? native->connection() : nullptr;
}

xcb_window_t Root() {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) {
        return XCB_WINDOW_NONE;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return screen != nullptr ? screen->root : xcb_window_t{XCB_WINDOW_NONE};
}

xcb_atom_t Atom(const char* name) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) {
        return XCB_ATOM_NONE;
    }
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr),
                                         &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t NativeId(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle != nullptr && handle->handle() != nullptr
               ? static_cast<xcb_window_t>(handle->winId())
               : 0;
}

bool WindowManagerRuns() {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) {
        return false;
    }
    static const xcb_atom_t check = Atom("_NET_SUPPORTING_WM_CHECK");
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, Root(), check, XCB_ATOM_WINDOW, 0, 1);
    Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr),
                                          &std::free);
    return reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 4;
}

void AddStatesBeforeMap(xcb_window_t window, std::initializer_list<xcb_atom_t> added) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || window == 0) {
        return;
    }
    static const xcb_atom_t netWmState = Atom("_NET_WM_STATE");
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, netWmState, XCB_ATOM_ATOM, 0, 1024);
    Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr),
                                          &std::free);
    std::vector<xcb_atom_t> states;
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        states.assign(atoms, atoms + xcb_get_property_value_length(reply.get()) / 4);
    }
    for (const xcb_atom_t atom : added) {
        if (std::find(states.begin(), states.end(), atom) == states.end()) {
            states.push_back(atom);
        }
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, netWmState, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
    xcb_flush(connection);
}

bool Iconic(xcb_window_t window) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || window == 0) {
        return false;
    }
    static const xcb_atom_t wmState = Atom("WM_STATE");
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, wmState, wmState, 0, 2);
    Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr),
                                          &std::free);
    constexpr std::uint32_t kIconicState = 3;
    return reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) >= 4 &&
           *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())) == kIconicState;
}

void MapAgain(xcb_window_t window) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || window == 0) {
        return;
    }
    xcb_map_window(connection, window);
    xcb_flush(connection);
}

}  // namespace x11
