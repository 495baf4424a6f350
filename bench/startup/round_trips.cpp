// Counts a program's round trips to the X server: every call that waits for the server's answer
// (xcb_wait_for_reply, xcb_wait_for_reply64, xcb_request_check; replies asked for together and
// read one after the other count one each). Preloaded into the program, it writes
// "round-trips <count>" on stderr when the program gets SIGUSR1 (map_watch sends it) and at
// exit; with ROUND_TRIPS_CALLERS set, at exit also the callers that waited most, by the first
// frames of their stacks.
// Usage: LD_PRELOAD=build/bench/libround_trips.so program ...
#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct Counter {
    std::mutex mutex;
    std::atomic<long> count = 0;
    std::map<std::string, long> callers;
    bool withCallers = std::getenv("ROUND_TRIPS_CALLERS") != nullptr;

    void Add() {
        std::string caller;
        if (withCallers) {
            void* frames[8];
            const int depth = backtrace(frames, 8);
            char** names = backtrace_symbols(frames, depth);
            for (int i = 2; i < depth && names != nullptr; ++i) {
                caller += std::string(names[i]) + "\n    ";
            }
            std::free(names);
        }
        const std::lock_guard lock(mutex);
        ++count;
        if (withCallers) {
            ++callers[caller];
        }
    }
    ~Counter() {
        std::fprintf(stderr, "round-trips %ld\n", count.load());
        std::vector<std::pair<long, std::string>> most;
        for (const auto& [caller, times] : callers) {
            most.emplace_back(times, caller);
        }
        std::sort(most.rbegin(), most.rend());
        for (std::size_t i = 0; i < most.size() && i < 12; ++i) {
            std::fprintf(stderr, "%ld\n    %s\n", most[i].first, most[i].second.c_str());
        }
    }
};

Counter& Count() {
    static Counter counter;
    return counter;
}

// Written from the signal handler: digits by hand, one write.
void WriteCount(int) {
    char line[32] = "round-trips ";
    char digits[20];
    int n = 0;
    for (long value = Count().count.load(); n == 0 || value > 0; value /= 10) {
        digits[n++] = static_cast<char>('0' + value % 10);
    }
    std::size_t at = std::strlen(line);
    while (n > 0) {
        line[at++] = digits[--n];
    }
    line[at++] = '\n';
    [[maybe_unused]] const ssize_t written = ::write(2, line, at);
}

[[gnu::constructor]] void Install() {
    Count();
    std::signal(SIGUSR1, WriteCount);
    // A program without a handler of its own (the bare one) ends on SIGTERM without its static
    // destructors, which write the callers: it is ended through exit instead.
    if (Count().withCallers) {
        std::signal(SIGTERM, [](int) { std::exit(0); });
    }
}

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void* xcb_wait_for_reply(void* c, unsigned int request, void** e) {
    static const auto next = Next<void* (*)(void*, unsigned int, void**)>("xcb_wait_for_reply");
    Count().Add();
    return next(c, request, e);
}

void* xcb_wait_for_reply64(void* c, unsigned long long request, void** e) {
    static const auto next =
        Next<void* (*)(void*, unsigned long long, void**)>("xcb_wait_for_reply64");
    Count().Add();
    return next(c, request, e);
}

struct VoidCookie {
    unsigned int sequence;
};

void* xcb_request_check(void* c, VoidCookie cookie) {
    static const auto next = Next<void* (*)(void*, VoidCookie)>("xcb_request_check");
    Count().Add();
    return next(c, cookie);
}
}
