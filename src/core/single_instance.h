#pragma once

#include <optional>
#include <string>

// One running copy of the program per home folder: an exclusive flock on a lock file in the home
// folder itself, whatever the environment says, and one on a lock file named from a hash of the
// home folder in the runtime folder, which also guards a folder where no file can be made.
// Copies in different folders run side by side. The kernel drops the locks when the process
// dies, however it dies.
class SingleInstanceGuard {
  public:
    // The lock file sits in runtimeDir, or in $XDG_RUNTIME_DIR when runtimeDir is empty. When
    // that is unset or unusable, it sits in a private 0700 folder of the user's own
    // ($XDG_CACHE_HOME/petariko, default ~/.cache/petariko), never under a shared name in /tmp.
    // nullopt only when another process holds the lock. When no lock file can be made anywhere,
    // the guard holds nothing and error() says why, so that a broken runtime folder neither
    // stops the program nor passes for a running copy.
    static std::optional<SingleInstanceGuard> Acquire(const std::string& homeKey,
                                                      const std::string& runtimeDir);

    // "petariko-<16 hex digits>.lock", the same for the same key in every build.
    static std::string LockFileName(const std::string& homeKey);
    // The lock file inside the home folder itself.
    static std::string FolderLockPath(const std::string& homeKey);
    // The private folder used when there is no usable runtime folder.
    static std::string FallbackFolder();

    SingleInstanceGuard(SingleInstanceGuard&& other) noexcept;
    SingleInstanceGuard& operator=(SingleInstanceGuard&& other) noexcept;
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;
    ~SingleInstanceGuard();

    bool held() const { return fd_ >= 0; }
    const std::string& lockPath() const { return lockPath_; }
    const std::string& error() const { return error_; }
    // Why the files folder's own lock is not used although the program may run: the lock file
    // is another user's in a folder that others may write, or another user's process holds it.
    // Empty otherwise.
    const std::string& notice() const { return notice_; }

  private:
    SingleInstanceGuard() = default;
    void release();

    int fd_ = -1;
    int folderFd_ = -1;
    std::string lockPath_;
    std::string error_;
    std::string notice_;
};
