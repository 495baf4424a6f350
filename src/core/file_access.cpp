#include "core/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/file_names.h"

namespace {

std::string ResolvedPath(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        return path;
    }
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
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

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool FileDescriptor::Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
}

std::string CannotReadMessage(const std::string& path, int errorNumber) {
    return path + " を読み込めません (" + std::strerror(errorNumber) + ")";
}

std::string CannotWriteMessage(const std::string& path, int errorNumber) {
    return CannotWriteMessage(path, std::strerror(errorNumber));
}

std::string CannotWriteMessage(const std::string& path, std::string_view reason) {
    return path + " に書き込めません (" + std::string(reason) + ")";
}

std::string CannotOpenMessage(const std::string& path) {
    return path + "をオープンできませんでした";
}

FileText ReadFileText(const std::string& path) {
    FileText result;
    const auto cannotOpen = [&](int errorNumber) {
        result.outcome = LoadOutcome::kCannotOpen;
        result.error = CannotReadMessage(path, errorNumber);
        result.text.clear();
        return result;
    };
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno == ENOENT) {
            result.outcome = LoadOutcome::kMissing;
            return result;
        }
        return cannotOpen(errno);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        return cannotOpen(errno);
    }
    if (S_ISDIR(st.st_mode)) {
        return cannotOpen(EISDIR);
    }
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return cannotOpen(errno);
        }
        if (got == 0) {
            break;
        }
        result.text.append(buffer, static_cast<std::size_t>(got));
    }
    result.outcome = LoadOutcome::kRead;
    return result;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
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

Status ReplaceFile(const std::string& path, std::string_view content,
                   const std::function<Status()>& beforeRename) {
    const std::string target = ResolvedPath(path);
    std::vector<char> tempName(target.begin(), target.end());
    for (const char c : std::string_view(".XXXXXX")) {
        tempName.push_back(c);
    }
    tempName.push_back('\0');

    // mkstemp creates the file readable by the user only.
    FileDescriptor fd(::mkostemp(tempName.data(), O_CLOEXEC));
    if (!fd.valid()) {
        return Error{CannotWriteMessage(path, errno)};
    }
    const auto fail = [&](int errorNumber) {
        ::unlink(tempName.data());
        return Status(Error{CannotWriteMessage(path, errorNumber)});
    };
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        // Root writing a user's file gives it back to its owner; anyone else owns it already.
        [[maybe_unused]] const int owned = ::fchown(fd.get(), old.st_uid, old.st_gid);
        if (::fchmod(fd.get(), old.st_mode & 07777) != 0) {
            return fail(errno);
        }
    }
    if (!WriteAll(fd.get(), content) || ::fsync(fd.get()) != 0 || !fd.Close()) {
        return fail(errno);
    }
    if (beforeRename) {
        Status step = beforeRename();
        if (!step) {
            ::unlink(tempName.data());
            return step;
        }
    }
    if (::rename(tempName.data(), target.c_str()) != 0) {
        return fail(errno);
    }
    SyncFolder(target);
    return Status::Ok();
}

Status CopyToNewFile(const std::string& from, const std::string& to) {
    FileDescriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (!source.valid() || ::fstat(source.get(), &st) != 0) {
        return Error{CannotReadMessage(from, errno)};
    }
    FileDescriptor copy(
        ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777));
    if (!copy.valid()) {
        return Error{CannotWriteMessage(to, errno)};
    }
    const auto fail = [&](const std::string& message) {
        ::unlink(to.c_str());
        return Status(Error{message});
    };
    // The creation mode passes through the umask; the copy keeps the source's bits exactly.
    if (::fchmod(copy.get(), st.st_mode & 07777) != 0) {
        return fail(CannotWriteMessage(to, errno));
    }
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(source.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(CannotReadMessage(from, errno));
        }
        if (got == 0) {
            break;
        }
        if (!WriteAll(copy.get(), std::string_view(buffer, static_cast<std::size_t>(got)))) {
            return fail(CannotWriteMessage(to, errno));
        }
    }
    if (::fsync(copy.get()) != 0 || !copy.Close()) {
        return fail(CannotWriteMessage(to, errno));
    }
    return Status::Ok();
}
