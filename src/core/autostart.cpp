#include "core/autostart.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/file_access.h"
#include "core/file_names.h"

namespace {

// One argument of an Exec line: quoted when it holds anything but plain characters, with the
// characters that stay special inside quotes escaped, and "%" doubled for the field codes.
std::string ExecArgument(std::string_view path) {
    // A path without these characters is returned unchanged. "%" is in the list, so a path that
    // needs doubling is quoted as well.
    const bool plain = path.find_first_of(" \t\n\"'\\><~|&;$*?#()`=%") == std::string_view::npos;
    std::string quoted;
    for (const char c : path) {
        if (c == '%') {
            quoted += "%%";
            continue;
        }
        if (!plain && (c == '"' || c == '`' || c == '$' || c == '\\')) {
            quoted += '\\';
        }
        quoted += c;
    }
    if (plain) {
        return quoted;
    }
    // The entry format unescapes once more before the Exec rules see the value.
    std::string escaped;
    // Each backslash is doubled, including those added above: /opt/my $app first becomes /opt/my
    // \$app and ends as "/opt/my \\$app".
    for (const char c : "\"" + quoted + "\"") {
        if (c == '\\') {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

// A string value of a desktop entry: the path itself, with the entry format's escapes.
std::string StringValue(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\r':
                escaped += "\\r";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

Status MakeFolders(const std::string& folder) {
    // The search starts at 1 to skip the root slash. For /home/u/.config it makes /home, /home/u
    // and, once no slash is left, the whole path. Folders that exist already give EEXIST and keep
    // their mode.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return Error{CannotWriteMessage(part, errno)};
        }
        if (slash == std::string::npos) {
            return Status::Ok();
        }
    }
}

}  // namespace

std::string AutostartEntryPath(std::string_view xdgConfigHome, std::string_view home) {
    const std::string config = !xdgConfigHome.empty() && xdgConfigHome.front() == '/'
                                   ? std::string(xdgConfigHome)
                                   : std::string(home) + "/.config";
    return config + "/autostart/petariko.desktop";
}

std::string AutostartEntryText(std::string_view executablePath) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=ペタリコ for Windows\n"
           "Name[en]=Petariko for Windows\n"
           "Comment=デスクトップに貼る付箋メモ\n"
           "Comment[en]=Sticky notes on the desktop\n"
           // Once the program is gone (its package removed, its build folder deleted) the desktop
           // skips the entry instead of failing to start it at every login.
           "TryExec=" +
           StringValue(executablePath) +
           "\n"
           "Exec=" +
           ExecArgument(executablePath) +
           "\n"
           "Icon=petariko\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool AutostartEntryExists(const std::string& entryPath) {
    return IsRegularFile(entryPath);
}

Status WriteAutostartEntry(const std::string& entryPath, std::string_view executablePath) {
    std::string folder = ExtractFilePath(entryPath);
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    if (const Status made = MakeFolders(folder); !made) {
        return made;
    }
    return ReplaceFile(entryPath, AutostartEntryText(executablePath));
}

Status RemoveAutostartEntry(const std::string& entryPath) {
    // If the entry is a symbolic link, unlink removes the link and leaves the file it names.
    if (::unlink(entryPath.c_str()) != 0 && errno != ENOENT) {
        return Error{CannotWriteMessage(entryPath, errno)};
    }
    return Status::Ok();
}
