#include "core/file_access.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "core/file_names.h"
#include "core/system_reason.h"
#include "core/text_encoding.h"

namespace {

// ReplaceFile puts this mark in the names it creates and RemoveStaleTemporaries looks for it;
// leftovers with a different mark would no longer be found.
constexpr const char* kTemporaryMark = ".tmp-";

// Lock-free, so that a signal handler may touch them.
std::atomic<int> temporariesHeld{0};
std::atomic<int> endingSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

void EndNow(int signalNumber) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signalNumber, &action, nullptr);
    ::raise(signalNumber);
}

// From before the temporary file is made until it is renamed or removed; an end asked for
// meanwhile comes when the last one ends.
class TemporaryHeld {
  public:
    TemporaryHeld() { temporariesHeld.fetch_add(1); }
    ~TemporaryHeld() {
        if (temporariesHeld.fetch_sub(1) == 1) {
            if (const int signalNumber = endingSignal.load(); signalNumber != 0) {
                EndNow(signalNumber);
            }
        }
    }
    TemporaryHeld(const TemporaryHeld&) = delete;
    TemporaryHeld& operator=(const TemporaryHeld&) = delete;
};

// Saves run on a worker thread while a test sets or clears the hook.
std::mutex& FaultHookMutex() {
    static std::mutex mutex;
    return mutex;
}

// The hook is returned by reference, so what SetFaultHookForTests assigns is what Call sees. It
// starts empty, which lets the calls through.
std::function<int(SystemCall)>& FaultHook() {
    static std::function<int(SystemCall)> hook;
    return hook;
}

// 0 to go on with the call; otherwise the call fails with errno set as the test asked.
int Call(SystemCall call) {
    std::function<int(SystemCall)> hook;
    {
        const std::lock_guard lock(FaultHookMutex());
        hook = FaultHook();
    }
    if (!hook) {
        return 0;
    }
    if (const int failure = hook(call); failure != 0) {
        errno = failure;
        return -1;
    }
    return 0;
}

// Makes the renamed entry itself durable; the file is complete whether or not this succeeds.
void SyncFolder(const std::string& path) {
    const std::string folder = ExtractFilePath(path);
    FileDescriptor dir(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) {
        ::fsync(dir.get());
    }
}

}  // namespace

// stat follows symbolic links, so a link to a regular file counts as one.
bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Two equal stamps suggest an untouched file. Device and inode reveal a file swapped in by a
// rename, size and modification time an edit in place, and the change time also an edit whose
// modification time was set back.
std::optional<FileStamp> StampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    return FileStamp{static_cast<long long>(st.st_dev),
                     static_cast<long long>(st.st_ino),
                     static_cast<long long>(st.st_size),
                     st.st_mtim.tv_sec,
                     st.st_mtim.tv_nsec,
                     st.st_ctim.tv_sec,
                     st.st_ctim.tv_nsec};
}

std::string ResolvedPath(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        return path;
    }
    // realpath succeeds only when the whole chain of links ends at something that exists. It
    // allocates the result, which is copied and then freed.
    if (char* resolved = ::realpath(path.c_str(), nullptr)) {
        std::string target = resolved;
        std::free(resolved);
        return target;
    }
    // A dangling link names a file that is not there yet (a folder not mounted): the file it
    // would be, so that a save writes through the link instead of replacing it.
    std::string at = path;
    // The limit of 40 hops ends the walk when links point at each other in a circle.
    for (int hops = 0; hops < 40 && ::lstat(at.c_str(), &st) == 0 && S_ISLNK(st.st_mode); ++hops) {
        char text[PATH_MAX];
        const ssize_t length = ::readlink(at.c_str(), text, sizeof text - 1);
        if (length <= 0) {
            return path;
        }
        const std::string named(text, static_cast<std::size_t>(length));
        // A relative link target counts from the folder of the link: /a/link naming b.dat leads to
        // /a/b.dat.
        at = named.front() == '/' ? named : ExtractFilePath(at) + named;
    }
    return at;
}

// Only ENOENT counts: a link whose target cannot be reached for another reason, such as a missing
// permission, is not reported as dangling.
bool IsDanglingLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
           ::stat(path.c_str(), &st) != 0 && errno == ENOENT;
}

void SetFaultHookForTests(std::function<int(SystemCall)> hook) {
    const std::lock_guard lock(FaultHookMutex());
    FaultHook() = std::move(hook);
}

int SyncFile(int fd) {
    return Call(SystemCall::kFsync) != 0 ? -1 : ::fsync(fd);
}

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool FileDescriptor::Close() {
    // The member is cleared before the call, so the destructor does not close the same number
    // again, even when close reports an error. By then the number may belong to another file.
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
}

namespace {

// The reason a system error number gives, in the program's words where it has its own.
std::string ReasonOf(int errorNumber) {
    if (errorNumber == EINVAL) {
        return kNotARegularFile;
    }
    if (errorNumber == kForeignLinkError) {
        return kForeignLink;
    }
    return SystemReason(errorNumber);
}

}  // namespace

std::string CannotReadMessage(const std::string& path, int errorNumber) {
    return CannotReadMessage(path, ReasonOf(errorNumber));
}

std::string CannotReadMessage(const std::string& path, std::string_view reason) {
    return QuotedInMessage(path, kQuotedPathBytes) + " を読み込めません (" + std::string(reason) +
           ")";
}

std::string TooLargeReason(std::size_t maxBytes) {
    // The shift divides by 1,048,576 and rounds down: 10,485,760 bytes are shown as 10 MB.
    return "ファイルが大きすぎます: 上限は " + std::to_string(maxBytes >> 20) + " MB";
}

bool IsForeignLinkInSharedFolder(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode) || link.st_uid == ::geteuid()) {
        return false;
    }
    // Another user could have planted it: only a folder that others may write lets them.
    return FolderOthersMayWrite(path);
}

bool FolderOthersMayWrite(const std::string& path) {
    const std::string folder = ExtractFilePath(path);
    struct stat dir {};
    return ::stat(folder.empty() ? "." : folder.c_str(), &dir) == 0 && (dir.st_mode & S_IWOTH) != 0;
}

// Returns a descriptor that the caller must close, or -1 with the cause in errno.
int OpenRegularFile(const std::string& path, int flags) {
    if (IsForeignLinkInSharedFolder(path)) {
        errno = kForeignLinkError;
        return -1;
    }
    // Without O_NONBLOCK, opening a fifo for reading would hang until a writer came. The type is
    // then checked on the open descriptor, so the file checked is the file used, even if the name
    // changes meanwhile.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // The cause is kept in a variable because close may change errno.
        const int cause = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = cause;
        return -1;
    }
    // Reads and writes of the regular file wait as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::string CannotWriteMessage(const std::string& path, int errorNumber) {
    return CannotWriteMessage(path, ReasonOf(errorNumber));
}

std::string CannotWriteMessage(const std::string& path, std::string_view reason) {
    return QuotedInMessage(path, kQuotedPathBytes) + " に書き込めません (" + std::string(reason) +
           ")";
}

std::string CannotOpenMessage(const std::string& path) {
    return QuotedInMessage(path, kQuotedPathBytes) + "をオープンできませんでした";
}

namespace {

// Hands the bytes from fd to take in pieces until the end, or until take returns false. Gives 0,
// or the errno of the read that failed.
template <typename Take>
int ReadPieces(int fd, Take&& take) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (got == 0 || !take(std::string_view(buffer, static_cast<std::size_t>(got)))) {
            return 0;
        }
    }
}

FileText ReadFile(const std::string& path, std::size_t maxBytes, bool keepStart) {
    FileText result;
    const auto cannotOpen = [&](std::string error) {
        result.outcome = LoadOutcome::kCannotOpen;
        result.error = std::move(error);
        result.text.clear();
        return result;
    };
    FileDescriptor fd(OpenRegularFile(path, O_RDONLY));
    if (!fd.valid()) {
        if (errno == ENOENT) {
            result.outcome = LoadOutcome::kMissing;
            if (IsDanglingLink(path)) {
                result.error = QuotedInMessage(path, kQuotedPathBytes) +
                               " はシンボリックリンクですが、リンク先の " +
                               QuotedInMessage(ResolvedPath(path), kQuotedPathBytes) +
                               " がありません。リンクはそのままにして、リンク先に保存します。";
            }
            return result;
        }
        return cannotOpen(CannotReadMessage(path, errno));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        return cannotOpen(CannotReadMessage(path, errno));
    }
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes && !keepStart) {
        return cannotOpen(CannotReadMessage(path, TooLargeReason(maxBytes)));
    }
    result.text.reserve(std::min(static_cast<std::size_t>(st.st_size), maxBytes));
    bool tooLarge = false;
    const int readError = ReadPieces(fd.get(), [&](std::string_view piece) {
        // A file that grows while it is read stays within the bound too.
        if (result.text.size() + piece.size() <= maxBytes) {
            result.text += piece;
            return true;
        }
        if (keepStart) {
            result.text += piece.substr(0, maxBytes - result.text.size());
            result.cut = true;
        } else {
            tooLarge = true;
        }
        return false;
    });
    if (readError != 0) {
        return cannotOpen(CannotReadMessage(path, readError));
    }
    if (tooLarge) {
        return cannotOpen(CannotReadMessage(path, TooLargeReason(maxBytes)));
    }
    result.outcome = LoadOutcome::kRead;
    return result;
}

}  // namespace

FileText ReadFileText(const std::string& path, std::size_t maxBytes) {
    return ReadFile(path, maxBytes, false);
}

FileText ReadFileStart(const std::string& path, std::size_t maxBytes) {
    return ReadFile(path, maxBytes, true);
}

bool WriteAll(int fd, std::string_view data) {
    // write may take only part of the data, so the loop drops what was taken and goes on with the
    // rest. On failure errno holds the cause, and an unknown part of the data may already be in
    // the file.
    while (!data.empty()) {
        if (Call(SystemCall::kWrite) != 0) {
            return false;
        }
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Unlike WriteAll, this does not continue after a short write: the caller gets the count and must
// deal with the rest. Only an interrupted call is repeated.
long WriteOnce(int fd, std::string_view data) {
    if (Call(SystemCall::kWrite) != 0) {
        return -1;
    }
    ssize_t written = 0;
    do {
        written = ::write(fd, data.data(), data.size());
    } while (written < 0 && errno == EINTR);
    return static_cast<long>(written);
}

Status ReplaceFile(const std::string& path, std::string_view content,
                   const std::function<Status()>& beforeRename) {
    return ReplaceFileWithPieces(path, {content}, beforeRename);
}

Status ReplaceFileWithPieces(const std::string& path, const std::vector<std::string_view>& parts,
                             const std::function<Status()>& beforeRename) {
    return ReplaceFileBySwap(path, parts, beforeRename, {});
}

namespace {

// false where the file system cannot swap: a plain rename is then the way.
bool Swapped(const std::string& from, const std::string& to, bool& failed) {
    failed = false;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
        return true;
    }
    // No file to swap with, or no swap on this file system.
    failed = errno != ENOENT && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP;
    return false;
}

}  // namespace

Status ReplaceFileBySwap(const std::string& path, const std::vector<std::string_view>& parts,
                         const std::function<Status()>& beforeRename,
                         const OutgoingFile& outgoing) {
    if (IsForeignLinkInSharedFolder(path)) {
        return Error{CannotWriteMessage(path, kForeignLinkError)};
    }
    const std::string target = ResolvedPath(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        // A fifo, a device or a folder is never replaced by a regular file.
        return Error{CannotWriteMessage(path, S_ISDIR(old.st_mode) ? EISDIR : EINVAL)};
    }
    // The rename needs only the folder's permission: a file the user may not write stays.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        return Error{CannotWriteMessage(path, errno)};
    }
    std::string tempName = target + kTemporaryMark + "XXXXXX";
    const TemporaryHeld held;

    // mkstemp creates the file readable by the user only.
    FileDescriptor fd(::mkostemp(tempName.data(), O_CLOEXEC));
    if (!fd.valid()) {
        return Error{CannotWriteMessage(path, errno)};
    }
    const auto fail = [&](int errorNumber) {
        ::unlink(tempName.c_str());
        return Status(Error{CannotWriteMessage(path, errorNumber)});
    };
    if (exists) {
        // Root writing a user's file gives it back to its owner; anyone else owns it already.
        [[maybe_unused]] const int owned = ::fchown(fd.get(), old.st_uid, old.st_gid);
        if (::fchmod(fd.get(), old.st_mode & 07777) != 0) {
            return fail(errno);
        }
    }
    // Small pieces are written together, large ones as they are.
    constexpr std::size_t kGathered = 64 * 1024;
    std::string gathered;
    const auto writeGathered = [&] {
        const bool written = WriteAll(fd.get(), gathered);
        gathered.clear();
        return written;
    };
    for (const std::string_view part : parts) {
        const bool written =
            part.size() >= kGathered
                ? writeGathered() && WriteAll(fd.get(), part)
                : (gathered.size() + part.size() <= kGathered || writeGathered()) &&
                      (gathered += part, true);
        if (!written) {
            return fail(errno);
        }
    }
    if (!writeGathered() || SyncFile(fd.get()) != 0 || !fd.Close()) {
        return fail(errno);
    }
    if (beforeRename) {
        Status step = beforeRename();
        if (!step) {
            ::unlink(tempName.c_str());
            return step;
        }
    }
    if (Call(SystemCall::kRename) != 0) {
        return fail(errno);
    }
    bool swapFailed = false;
    if (outgoing && Swapped(tempName, target, swapFailed)) {
        SyncFolder(target);
        // The temporary name now holds what was in place a moment ago.
        if (outgoing(tempName)) {
            ::unlink(tempName.c_str());
        }
        return Status::Ok();
    }
    if (swapFailed || ::rename(tempName.c_str(), target.c_str()) != 0) {
        return fail(errno);
    }
    SyncFolder(target);
    return Status::Ok();
}

Status MoveToNewName(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return Status::Ok();
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        return Error{CannotWriteMessage(to, errno)};
    }
    // A link, then the old name removed: the link fails on an existing name.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return Status::Ok();
    }
    return Error{CannotWriteMessage(to, errno)};
}

Status LinkFile(const std::string& from, const std::string& to) {
    // linkat fails with EEXIST when to is taken, so an existing file is not overwritten. If from
    // is a symbolic link, the file it names gets the new name, not the link.
    if (Call(SystemCall::kLink) != 0 ||
        ::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        const int cause = errno;
        Status failed = Error{CannotWriteMessage(to, cause)};
        errno = cause;  // the caller tells an existing name from links not being supported
        return failed;
    }
    return Status::Ok();
}

void EndProcessBySignal(int signalNumber) {
    // Both sides store, then load: one of them sees the other and ends the process.
    endingSignal.store(signalNumber);
    if (temporariesHeld.load() == 0) {
        EndNow(signalNumber);
    }
}

void RemoveStaleTemporaries(const std::string& path) {
    // The temporaries of a linked file sit beside the file the link names.
    const std::string target = ResolvedPath(path);
    const std::string folder = ExtractFilePath(target);
    // For /a/notes.dat the prefix is "notes.dat.tmp-". A temporary still in use matches as well,
    // so do not run this during a ReplaceFile on the same path, whose rename would then fail.
    const std::string prefix = target.substr(folder.size()) + kTemporaryMark;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        // The 6 stands for the characters mkostemp fills in; change it together with the pattern
        // in ReplaceFile.
        if (!name.starts_with(prefix) || name.size() != prefix.size() + 6) {
            continue;
        }
        const std::string stale = folder + std::string(name);
        struct stat st {};
        // Only the program's own leftovers: regular files of this user.
        if (::lstat(stale.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
            ::unlink(stale.c_str());
        }
    }
    ::closedir(dir);
}

Status CopyToNewFile(const std::string& from, const std::string& to, std::optional<unsigned> mode) {
    FileDescriptor source(OpenRegularFile(from, O_RDONLY));
    struct stat st {};
    if (!source.valid() || ::fstat(source.get(), &st) != 0) {
        return Error{CannotReadMessage(from, errno)};
    }
    const mode_t bits = mode ? mode_t(*mode) : st.st_mode & 07777;
    FileDescriptor copy(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, bits));
    if (!copy.valid()) {
        return Error{CannotWriteMessage(to, errno)};
    }
    const auto fail = [&](const std::string& message) {
        ::unlink(to.c_str());
        return Status(Error{message});
    };
    // The creation mode passes through the umask; the copy gets the bits exactly.
    if (::fchmod(copy.get(), bits) != 0) {
        return fail(CannotWriteMessage(to, errno));
    }
    bool written = true;
    const int readError = ReadPieces(source.get(), [&](std::string_view piece) {
        written = WriteAll(copy.get(), piece);
        return written;
    });
    if (readError != 0) {
        return fail(CannotReadMessage(from, readError));
    }
    if (!written) {
        return fail(CannotWriteMessage(to, errno));
    }
    if (SyncFile(copy.get()) != 0 || !copy.Close()) {
        return fail(CannotWriteMessage(to, errno));
    }
    return Status::Ok();
}
