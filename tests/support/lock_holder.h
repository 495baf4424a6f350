#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

// A child process that holds an exclusive lock on a file or folder as another user while it
// lives, and lets go by itself after a few seconds so that a program that waits for it cannot
// hang a test. Needs root to change its user.
class LockHolder {
  public:
    static constexpr uid_t kNobody = 65534;

    LockHolder(const std::string& path, uid_t user) {
        int ready[2];
        if (::pipe(ready) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            char held = 'n';
            if (fd >= 0 && ::setresgid(user, user, user) == 0 &&
                ::setresuid(user, user, user) == 0 && ::flock(fd, LOCK_EX) == 0) {
                held = 'y';
            }
            ::alarm(8);
            (void)!::write(ready[1], &held, 1);
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char held = 'n';
        holding_ = pid_ > 0 && ::read(ready[0], &held, 1) == 1 && held == 'y';
        ::close(ready[0]);
    }
    ~LockHolder() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool holding() const { return holding_; }

  private:
    pid_t pid_ = -1;
    bool holding_ = false;
};
