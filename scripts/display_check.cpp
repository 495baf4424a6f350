// Whether the display the program would use answers, asked before minutes of building: exits 0
// when it does, else prints the program's own line for a missing session and exits 1.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/start_up.h"

namespace {

std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool X11DisplayAnswers() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

}  // namespace

int main() {
    const std::string_view platform = Environment("QT_QPA_PLATFORM");
    bool reachable =
        HasDesktopSession(platform, Environment("DISPLAY"), Environment("WAYLAND_DISPLAY"));
    // Unless the user chose another platform, the program runs on X11 (through XWayland on a
    // Wayland desktop), so that is the server that has to answer.
    if (reachable && (platform.empty() || platform.starts_with("xcb"))) {
        reachable = X11DisplayAnswers();
    }
    if (!reachable) {
        std::fprintf(stderr, "%s\n", kNoDesktopSession);
        return 1;
    }
    return 0;
}
