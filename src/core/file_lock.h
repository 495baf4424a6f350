#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

// An exclusive lock on an open file or folder that waits for its holder only so long: a holder
// that keeps it (another user's program, in a folder both may use) must not stop the program.
class ExclusiveLock {
  public:
    // Longer than any write and flush of the program's own files takes.
    static constexpr std::chrono::milliseconds kPatience{2000};

    explicit ExclusiveLock(int fd, std::chrono::milliseconds patience = kPatience);
    ~ExclusiveLock();
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

    bool held() const { return held_; }
    // Another process held the lock for all of the patience; a file system without locks is
    // not busy, only unlocked.
    bool busy() const { return busy_; }

  private:
    int fd_;
    bool held_ = false;
    bool busy_ = false;
};

// The user of a process that holds a lock on the file open at fd, as the system lists it;
// nullopt when none is listed.
std::optional<uid_t> LockHolderOf(int fd);

// A user's login name, or "uid <n>" for a number without one.
std::string UserName(uid_t uid);

// Why a lock is not taken: "ほかのユーザー (<name>) がロックしています" for a holder of another
// user, "ほかのプログラムがロックしています" otherwise.
std::string LockedReason(int fd);
