#include "core/program_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

#include "core/file_access.h"
#include "core/file_names.h"

namespace {
std::string& Base() {
    static std::string base;
    return base;
}
std::string& SettingsFile() {
    static std::string settingsFile;
    return settingsFile;
}
std::string& Executable() {
    static std::string executable;
    return executable;
}

// A link made anew elsewhere must name the same file: a relative target is taken from the
// folder of the old link.
Status MoveLink(const std::string& from, const std::string& to) {
    char target[PATH_MAX];
    const ssize_t length = ::readlink(from.c_str(), target, sizeof target - 1);
    if (length < 0) {
        return Error{CannotReadMessage(from, errno)};
    }
    std::string path(target, static_cast<std::size_t>(length));
    if (!path.starts_with('/')) {
        path = ExtractFilePath(from) + path;
    }
    if (::symlink(path.c_str(), to.c_str()) != 0) {
        return Error{CannotWriteMessage(to, errno)};
    }
    return Status::Ok();
}

Status MoveRegularFile(const std::string& from, const std::string& to) {
    if (Status linked = LinkFile(from, to); !linked) {
        // Another file system, or one without hard links: a copy, made only where nothing is.
        if (errno != EXDEV && errno != EPERM && errno != EOPNOTSUPP) {
            return linked;
        }
        if (Status copied = CopyToNewFile(from, to); !copied) {
            return copied;
        }
    }
    return Status::Ok();
}
}  // namespace

void SetProgramFilesBase(std::string base) {
    SettingsFile() = SettingsFileBeside(base);
    Base() = std::move(base);
}

const std::string& ProgramFilesBase() {
    return Base();
}

void SetProgramSettingsFile(std::string path) {
    SettingsFile() = std::move(path);
}

const std::string& ProgramSettingsFile() {
    return SettingsFile();
}

void SetProgramExecutable(std::string path) {
    Executable() = std::move(path);
}

const std::string& ProgramExecutable() {
    return Executable();
}

SettingsMove MoveSettingsFile(const std::string& from, const std::string& to) {
    using Kind = SettingsMove::Kind;
    struct stat old {};
    if (::lstat(from.c_str(), &old) != 0 || !(S_ISREG(old.st_mode) || S_ISLNK(old.st_mode))) {
        return {};
    }
    struct stat current {};
    if (::lstat(to.c_str(), &current) == 0) {
        return {Kind::kBothKept,
                "設定ファイルは " + to + " を使います。" + from + " は使いません。"};
    }
    const Status moved = S_ISLNK(old.st_mode) ? MoveLink(from, to) : MoveRegularFile(from, to);
    if (!moved) {
        return {Kind::kFailed, "設定ファイルを " + to + " に移せないため、" + from +
                                   " を使います: " + moved.error()};
    }
    if (::unlink(from.c_str()) != 0) {
        // Both are there now and the same: the new one is used, and the old one says why it stays.
        return {Kind::kBothKept, "設定ファイルを " + to + " に移しましたが、" +
                                     CannotWriteMessage(from, errno) + "。" + from +
                                     " は使いません。"};
    }
    return {Kind::kMoved, "設定ファイルを " + from + " から " + to + " に移しました。"};
}
