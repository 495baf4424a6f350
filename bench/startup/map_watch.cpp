// Starts a program and times it from the exec until the X server has mapped MAPS ordinary
// (not override-redirect) top-level windows, then reads its memory half a second later and ends
// it with SIGTERM. Only listens: it asks the server nothing while the program starts.
// Prints one line: "mapped_ms rss_kib anon_kib file_kib shmem_kib". With MAP_WATCH_ROUND_TRIPS
// set, the program runs with the round-trip counter preloaded (libround_trips.so) and is sent
// SIGUSR1 once settled, for its count until then.
// Usage: map_watch MAPS PROGRAM [ARGS...]        (DISPLAY names the server)
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kDeadline = std::chrono::seconds(120);

long long MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The VmRSS, RssAnon, RssFile and RssShmem lines of /proc/PID/status, in KiB.
std::map<std::string, long> Memory(pid_t pid) {
    std::map<std::string, long> memory;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long value = 0;
    std::string unit;
    while (status >> key) {
        if (key == "VmRSS:" || key == "RssAnon:" || key == "RssFile:" || key == "RssShmem:") {
            status >> value >> unit;
            memory[key] = value;
        }
        status.ignore(1 << 16, '\n');
    }
    return memory;
}

// Waits up to timeout_ms for events, counting the maps of ordinary top-level windows.
void ReadEvents(xcb_connection_t* connection, int timeout_ms, int& maps) {
    pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
    ::poll(&fd, 1, timeout_ms);
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY &&
            reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect == 0) {
            ++maps;
        }
        std::free(event);
    }
}

void Stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    const auto stopping = Clock::now();
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() - stopping > std::chrono::seconds(20)) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return;
        }
        ::usleep(10000);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s MAPS PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const int wanted = std::atoi(argv[1]);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "map_watch: cannot reach the X server\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    // One round trip, so the selection is in force before the program starts.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    const auto started = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(xcb_get_file_descriptor(connection));
        ::execvp(argv[2], argv + 2);
        std::perror("map_watch: exec");
        std::_Exit(127);
    }
    int maps = 0;
    while (maps < wanted) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "map_watch: the program ended after %d maps\n", maps);
            return 1;
        }
        if (Clock::now() - started > kDeadline || xcb_connection_has_error(connection) != 0) {
            std::fprintf(stderr, "map_watch: %d of %d maps seen\n", maps, wanted);
            ::kill(pid, SIGKILL);
            return 1;
        }
        ReadEvents(connection, 50, maps);
    }
    const long long mapped = MillisecondsSince(started);
    // Settled: the windows painted, the start-up's temporaries freed.
    const auto settled = Clock::now() + std::chrono::milliseconds(500);
    while (Clock::now() < settled) {
        ReadEvents(connection, 10, maps);
    }
    if (std::getenv("MAP_WATCH_ROUND_TRIPS") != nullptr) {
        ::kill(pid, SIGUSR1);
        ::usleep(100000);
    }
    std::map<std::string, long> memory = Memory(pid);
    Stop(pid);
    std::printf("%lld %ld %ld %ld %ld\n", mapped, memory["VmRSS:"], memory["RssAnon:"],
                memory["RssFile:"], memory["RssShmem:"]);
    xcb_disconnect(connection);
    return 0;
}
