/*
 * Takes an exclusive flock on a descriptor the caller has opened, retrying without blocking until
 * a time limit, and words the reason when it is refused. The constructor makes all the attempts,
 * so held() and busy() are settled once it returns. LockedReason relies on LockHolderOf, which
 * finds the file in /proc/locks and turns the listed process into a user.
 */
#include "core/file_lock.h"

#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

ExclusiveLock::ExclusiveLock(int fd, std::chrono::milliseconds patience) : fd_(fd) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    auto pause = std::chrono::milliseconds(2);
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return;
        }
        // Only contention or an interrupting signal is worth another try; any other error leaves
        // both flags false.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return;
        }
        // Checked after an attempt, so even a patience of zero tries once.
        if (std::chrono::steady_clock::now() >= deadline) {
            busy_ = true;
            return;
        }
        std::this_thread::sleep_for(pause);
        // The waits run 2, 4, 8, 16, 32 and then 50 ms each.
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

ExclusiveLock::~ExclusiveLock() {
    // Unlocks without closing: the descriptor stays the caller's and must outlive this object.
    if (held_) {
        ::flock(fd_, LOCK_UN);
    }
}

namespace {

// The effective user of a running process, from its status.
std::optional<uid_t> UserOfProcess(long pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        unsigned long real = 0;
        unsigned long effective = 0;
        if (std::sscanf(line.c_str(), "Uid: %lu %lu", &real, &effective) == 2) {
            return static_cast<uid_t>(effective);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<uid_t> LockHolderOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return std::nullopt;
    }
    // "1: FLOCK  ADVISORY  WRITE 1234 fe:00:5678 0 EOF"; a waiter's line has "->" after the
    // number, and a lock of an open file description shows no process (-1).
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number;
        std::string kind;
        std::string mode;
        std::string access;
        long pid = 0;
        std::string where;
        if (!(fields >> number >> kind) || kind == "->" ||
            !(fields >> mode >> access >> pid >> where) || pid <= 0) {
            continue;
        }
        unsigned major = 0;
        unsigned minor = 0;
        unsigned long long inode = 0;
        // The device parts are hex and the inode decimal: fe:00:5678 is major 254, minor 0, inode
        // 5678.
        if (std::sscanf(where.c_str(), "%x:%x:%llu", &major, &minor, &inode) != 3 ||
            inode != st.st_ino || major != ::major(st.st_dev) || minor != ::minor(st.st_dev)) {
            continue;
        }
        // The process may have ended since the list was read; the search then goes on with the
        // next line.
        if (const std::optional<uid_t> user = UserOfProcess(pid)) {
            return user;
        }
    }
    return std::nullopt;
}

std::string UserName(uid_t uid) {
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    // An entry too long for the buffer fails the call and falls back to the number.
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
        found->pw_name != nullptr && *found->pw_name != '\0') {
        return found->pw_name;
    }
    return "uid " + std::to_string(uid);
}

std::string LockedReason(int fd) {
    if (const std::optional<uid_t> holder = LockHolderOf(fd); holder && *holder != ::geteuid()) {
        return "ほかのユーザー (" + UserName(*holder) + ") がロックしています";
    }
    return "ほかのプログラムがロックしています";
}
