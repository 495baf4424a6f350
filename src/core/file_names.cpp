/*
 * Works out the names and folders of the program's files from path text, asking about the disk
 * only through the callbacks it is given. ProgramFilesBase chooses between the executable's folder
 * and the user's data folder; SettingsFileFor and MovedFilesNotice call it again rather than
 * deciding for themselves, so the three agree. No state is kept between calls. IsConflictCopyName
 * stands apart and compares two names by their text alone.
 */
#include "core/file_names.h"

namespace {

// Gives the index of the last dot, or npos when there is none or a separator follows it: in
// "/a.b/c" the dot belongs to the folder, so the file has no extension.
std::size_t ExtensionStart(std::string_view path, std::string_view separators) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) {
        return std::string_view::npos;
    }
    const std::size_t sep = path.find_last_of(separators);
    if (sep != std::string_view::npos && sep > dot) {
        return std::string_view::npos;
    }
    return dot;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
    // Only "/" ends the search here, while ExtractFileExt also stops at "\" and ":". For "a.b:c"
    // this replaces ".b:c", yet ExtractFileExt finds no extension.
    const std::size_t dot = ExtensionStart(path, "/");
    std::string result(path.substr(0, dot == std::string_view::npos ? path.size() : dot));
    result += ext;
    return result;
}

std::string ExtractFilePath(std::string_view path) {
    const std::size_t sep = path.rfind('/');
    return sep == std::string_view::npos ? std::string() : std::string(path.substr(0, sep + 1));
}

std::string ExtractFileExt(std::string_view path) {
    const std::size_t dot = ExtensionStart(path, "/\\:");
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

bool SameTextAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Bytes outside A to Z are compared as they are, so UTF-8 letters with accents must match
    // exactly.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

std::string BrowseStartFolder(std::string_view editText, std::string_view fallback,
                              const std::function<bool(const std::string&)>& isDirectory) {
    std::string folder = ExtractFilePath(editText);
    // The trailing slash is dropped before the callback sees the folder, "/a/b.txt" giving "/a";
    // the size test keeps the root "/" from becoming empty.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    if (!folder.empty() && isDirectory(folder)) {
        return folder;
    }
    return std::string(fallback);
}

std::string UserDataFolder(const HomeEnvironment& env) {
    // A relative value is ignored like an empty one, since it would make the folder depend on the
    // current directory.
    if (!env.xdgDataHome.empty() && env.xdgDataHome.front() == '/') {
        return env.xdgDataHome + "/petariko";
    }
    return env.home + "/.local/share/petariko";
}

bool IsInstalledCopy(const HomeEnvironment& env) {
    const std::string folder = ExtractFilePath(env.executablePath);
    const std::string_view binFolder = "/bin/";
    // The size test comes first because the subtraction in compare would wrap around for a folder
    // shorter than "/bin/".
    if (!env.fileExists || folder.size() < binFolder.size() ||
        folder.compare(folder.size() - binFolder.size(), binFolder.size(), binFolder) != 0) {
        return false;
    }
    // The + 1 keeps the slash before "bin": "/usr/bin/" has 9 characters, 9 - 5 + 1 = 5, which
    // leaves "/usr/".
    const std::string prefix = folder.substr(0, folder.size() - binFolder.size() + 1);
    const std::string name = env.executablePath.substr(folder.size());
    return env.fileExists(prefix + "share/applications/" + name + ".desktop");
}

std::string ProgramFilesBase(const HomeEnvironment& env) {
    std::string folder = ExtractFilePath(env.executablePath);
    // An empty isWritableFolder counts as not writable, which leads to the data folder.
    if (!folder.empty() && env.isWritableFolder && env.isWritableFolder(folder) &&
        !IsInstalledCopy(env)) {
        return env.executablePath;
    }
    const std::string name = env.executablePath.substr(folder.size());
    return UserDataFolder(env) + "/" + name;
}

std::string SettingsFileBeside(std::string_view base) {
    return ChangeFileExt(base, ".INI");
}

std::string SettingsFileFor(const HomeEnvironment& env) {
    const std::string base = ProgramFilesBase(env);
    // ProgramFilesBase returns executablePath unchanged when the files stay beside the executable,
    // so equality tells which case was chosen.
    if (base == env.executablePath) {
        return SettingsFileBeside(base);
    }
    const std::string name = env.executablePath.substr(ExtractFilePath(env.executablePath).size());
    return UserConfigFolder(env) + "/" + SettingsFileBeside(name);
}

std::string UserConfigFolder(const HomeEnvironment& env) {
    if (!env.xdgConfigHome.empty() && env.xdgConfigHome.front() == '/') {
        return env.xdgConfigHome + "/petariko";
    }
    return env.home + "/.config/petariko";
}

std::string MovedFilesNotice(const HomeEnvironment& env,
                             const std::function<bool(const std::string&)>& fileExists) {
    const std::string base = ProgramFilesBase(env);
    const std::string programFolder = ExtractFilePath(env.executablePath);
    // fileExists is called only once the folders are known to differ, and then it must not be
    // empty: calling an empty std::function throws.
    if (ExtractFilePath(base) == programFolder ||
        (!fileExists(ChangeFileExt(env.executablePath, ".dat")) &&
         !fileExists(SettingsFileBeside(env.executablePath)))) {
        return "";
    }
    return programFolder + " に書き込めないため、メモは " + ExtractFilePath(base) + " に、設定は " +
           ExtractFilePath(SettingsFileFor(env)) + " に置きます。" + programFolder +
           " にあるメモと設定は使いません。";
}

namespace {

bool AllOf(std::string_view text, std::size_t count, bool (*accepts)(char)) {
    if (text.size() != count) {
        return false;
    }
    for (const char c : text) {
        if (!accepts(c)) {
            return false;
        }
    }
    // An empty text is refused even when count is 0, so a caller passing the text's own length
    // still needs at least one character.
    return !text.empty();
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsDeviceIdChar(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'Z');
}

// "<8 digits>-<6 digits>", the date and time the copies name.
bool IsDateTime(std::string_view text) {
    // The length is tested first, which keeps text[8] and substr(9) in range. Only the shape
    // counts: "99999999-999999" passes.
    return text.size() == 15 && text[8] == '-' && AllOf(text.substr(0, 8), 8, IsDigit) &&
           AllOf(text.substr(9), 6, IsDigit);
}

}  // namespace

bool IsConflictCopyName(std::string_view name, std::string_view dataName) {
    const std::size_t dot = dataName.rfind('.');
    const std::string_view stem =
        dot == std::string_view::npos ? dataName : dataName.substr(0, dot);
    const std::string_view ext =
        dot == std::string_view::npos ? std::string_view() : dataName.substr(dot);
    // The name must be longer than stem and extension together, so the two cannot overlap and
    // middle is never empty; dataName itself is therefore no conflict copy. For "a.dat" and
    // "a_conflict-20240131-235959.dat", middle is "_conflict-20240131-235959".
    if (stem.empty() || name.size() <= stem.size() + ext.size() || !name.starts_with(stem) ||
        !name.ends_with(ext)) {
        return false;
    }
    const std::string_view middle =
        name.substr(stem.size(), name.size() - stem.size() - ext.size());

    constexpr std::string_view kSyncConflict = ".sync-conflict-";
    if (middle.starts_with(kSyncConflict)) {
        const std::string_view rest = middle.substr(kSyncConflict.size());
        // 15 characters of date and time, a dash at index 15, then at least one device character,
        // hence more than 16.
        return rest.size() > 16 && IsDateTime(rest.substr(0, 15)) && rest[15] == '-' &&
               AllOf(rest.substr(16), rest.size() - 16, IsDeviceIdChar);
    }
    constexpr std::string_view kConflict = "_conflict-";
    if (middle.starts_with(kConflict)) {
        return IsDateTime(middle.substr(kConflict.size()));
    }
    return middle.starts_with(" (") && middle.ends_with(")") &&
           middle.find("conflicted copy") != std::string_view::npos;
}
