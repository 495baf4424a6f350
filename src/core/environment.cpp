/*
 * Looks up environment values and the home folder, and makes folders private to this user.
 */
#include "core/environment.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/system_reason.h"

namespace {

Error SystemError(const std::string& what, const std::string& path) {
    // Reads errno, so it has to follow the failed call directly.
    return Error{what + " '" + path + "': " + SystemReason(errno)};
}

}  // namespace

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string HomeFolder() {
    std::string home = Environment("HOME");
    // An empty HOME counts as unset; the result stays empty when the user database has no folder
    // either.
    if (home.empty()) {
        if (const passwd* entry = getpwuid(getuid());
            entry != nullptr && entry->pw_dir != nullptr) {
            home = entry->pw_dir;
        }
    }
    return home;
}

Status MakePrivateFolder(const std::string& path) {
    // For "/a/b/c" this makes "/a" and "/a/b"; parents already there keep their mode.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string parent = path.substr(0, slash);
        if (mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST) {
            return SystemError("フォルダを作成できません", parent);
        }
    }
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return SystemError("フォルダを作成できません", path);
    }
    struct stat info {};
    // EEXIST also comes for a plain file or another user's folder, so what stands there is
    // checked.
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) {
        return Error{"'" + path + "' はこのユーザーのフォルダではありません"};
    }
    // mkdir leaves an existing folder's mode alone.
    if ((info.st_mode & 0777) != 0700 && chmod(path.c_str(), 0700) != 0) {
        return SystemError("フォルダの権限を変更できません", path);
    }
    return {};
}
