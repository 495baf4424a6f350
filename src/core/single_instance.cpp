#include "core/single_instance.h"

#include "core/environment.h"
#include "core/file_access.h"
#include "core/file_lock.h"
#include "core/system_reason.h"
#include "core/text_encoding.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Foreign: the lock file is another user's in a folder that others may write, or a process of
// another user holds it; error then says which.
enum class Outcome { Locked, HeldByAnother, Foreign, Failed };

std::string SystemError(const std::string& what, const std::string& path) {
    return what + " '" + path + "': " + SystemReason(errno);
}

// A folder that only we can enter: ours, a folder, no access for group or others.
bool IsPrivateFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 077) == 0;
}

// Another user's lock file where others may write could have been planted to keep the program
// from starting, or to have it open their file: it is left alone.
bool IsForeignInSharedFolder(const std::string& path, const struct stat& info) {
    return info.st_uid != geteuid() && FolderOthersMayWrite(path);
}

std::string ForeignLockFile(const std::string& path, uid_t owner) {
    return QuotedInMessage(path, kQuotedPathBytes) +
           " はほかのユーザーが書き込めるフォルダーにある、ほかのユーザー (" + UserName(owner) +
           ") のロックファイルです";
}

Outcome TryLock(const std::string& path, int& fd, std::string& error) {
    fd = -1;
    if (struct stat there{};
        lstat(path.c_str(), &there) == 0 && IsForeignInSharedFolder(path, there)) {
        error = ForeignLockFile(path, there.st_uid);
        return Outcome::Foreign;
    }
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        error = SystemError("ロックファイルを開けません", path);
        return Outcome::Failed;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        fd = -1;
        errno = EINVAL;
        error = SystemError("ロックファイルを開けません", path);
        return Outcome::Failed;
    }
    if (IsForeignInSharedFolder(path, info)) {
        close(fd);
        fd = -1;
        error = ForeignLockFile(path, info.st_uid);
        return Outcome::Foreign;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        return Outcome::Locked;
    }
    const int cause = errno;
    // A lock of another user's process is no running copy of the user's.
    const std::optional<uid_t> holder = cause == EWOULDBLOCK ? LockHolderOf(fd) : std::nullopt;
    const std::string heldReason = holder && *holder != geteuid() ? LockedReason(fd) : "";
    close(fd);
    fd = -1;
    if (!heldReason.empty()) {
        error = QuotedInMessage(path, kQuotedPathBytes) + " は" + heldReason;
        return Outcome::Foreign;
    }
    if (cause == EWOULDBLOCK) {
        return Outcome::HeldByAnother;
    }
    errno = cause;
    error = SystemError("ロックファイルをロックできません", path);
    return Outcome::Failed;
}

}  // namespace

std::string SingleInstanceGuard::LockFileName(const std::string& homeKey) {
    // FNV-1a: stable across builds and versions, unlike std::hash.
    std::uint64_t hash = 14695981039346656037ull;
    // The bytes are taken as unsigned: a negative char would be sign-extended and flip the upper
    // bits of the hash too. The key "a" gives petariko-af63dc4c8601ec8c.lock.
    for (const unsigned char byte : homeKey) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    // Sixteen padded digits and the closing null.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return std::string("petariko-") + digits + ".lock";
}

std::string SingleInstanceGuard::FolderLockPath(const std::string& homeKey) {
    // An empty key gives a path relative to the current folder. "/home/a" and "/home/a/" give the
    // same path here, while LockFileName hashes the key as it is spelled.
    if (homeKey.empty()) {
        return ".petariko.lock";
    }
    return homeKey + (homeKey.back() == '/' ? "" : "/") + ".petariko.lock";
}

std::string SingleInstanceGuard::FallbackFolder() {
    std::string cache = Environment("XDG_CACHE_HOME");
    // A relative XDG_CACHE_HOME counts as unset, so the lock's place does not depend on the
    // current folder.
    if (cache.empty() || cache.front() != '/') {
        const std::string home = HomeFolder();
        if (home.empty()) {
            return "";
        }
        cache = home + "/.cache";
    }
    return cache + "/petariko";
}

std::optional<SingleInstanceGuard> SingleInstanceGuard::Acquire(const std::string& homeKey,
                                                                const std::string& runtimeDir) {
    const std::string name = LockFileName(homeKey);
    SingleInstanceGuard guard;
    std::string error;

    // The files folder's own lock is the same for every copy, whatever its environment; a folder
    // where it cannot be made is still guarded by the runtime lock below.
    std::string folderError;
    const Outcome folderOutcome = TryLock(FolderLockPath(homeKey), guard.folderFd_, folderError);
    if (folderOutcome == Outcome::HeldByAnother) {
        return std::nullopt;
    }
    if (folderOutcome == Outcome::Foreign) {
        guard.notice_ = folderError;
    }

    const auto lockIn = [&](const std::string& folder) {
        const std::string path = folder + "/" + name;
        const Outcome outcome = TryLock(path, guard.fd_, error);
        if (outcome == Outcome::Locked) {
            guard.lockPath_ = path;
        }
        return outcome;
    };

    const std::string runtime = runtimeDir.empty() ? Environment("XDG_RUNTIME_DIR") : runtimeDir;
    if (!runtime.empty() && IsPrivateFolder(runtime)) {
        const Outcome outcome = lockIn(runtime);
        if (outcome == Outcome::Locked) {
            return guard;
        }
        if (outcome == Outcome::HeldByAnother) {
            return std::nullopt;
        }
    }

    const std::string fallback = FallbackFolder();
    if (fallback.empty()) {
        guard.error_ =
            "ロックファイルを置くフォルダがありません (XDG_RUNTIME_DIR も HOME も使えません)";
        return guard;
    }
    if (const Status made = MakePrivateFolder(fallback); !made) {
        guard.error_ = made.error();
        return guard;
    }
    const Outcome outcome = lockIn(fallback);
    if (outcome == Outcome::HeldByAnother) {
        return std::nullopt;
    }
    if (outcome == Outcome::Failed || outcome == Outcome::Foreign) {
        guard.error_ = error;
    }
    return guard;
}

SingleInstanceGuard::SingleInstanceGuard(SingleInstanceGuard&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      folderFd_(std::exchange(other.folderFd_, -1)),
      lockPath_(std::move(other.lockPath_)),
      error_(std::move(other.error_)),
      notice_(std::move(other.notice_)) {}

SingleInstanceGuard& SingleInstanceGuard::operator=(SingleInstanceGuard&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        folderFd_ = std::exchange(other.folderFd_, -1);
        lockPath_ = std::move(other.lockPath_);
        error_ = std::move(other.error_);
        notice_ = std::move(other.notice_);
    }
    return *this;
}

SingleInstanceGuard::~SingleInstanceGuard() {
    release();
}

// Closing the descriptors is what drops the locks. Both are then -1, so a second call does
// nothing.
void SingleInstanceGuard::release() {
    // The file stays: removing it would let a third copy lock a new file while a second still
    // holds the old one.
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    if (folderFd_ >= 0) {
        close(folderFd_);
        folderFd_ = -1;
    }
}
