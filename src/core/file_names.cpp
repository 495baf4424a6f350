#include "core/file_names.h"

namespace {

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
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    if (!folder.empty() && isDirectory(folder)) {
        return folder;
    }
    return std::string(fallback);
}

std::string UserDataFolder(const HomeEnvironment& env) {
    if (!env.xdgDataHome.empty() && env.xdgDataHome.front() == '/') {
        return env.xdgDataHome + "/petariko";
    }
    return env.home + "/.local/share/petariko";
}

bool IsInstalledCopy(const HomeEnvironment& env) {
    const std::string folder = ExtractFilePath(env.executablePath);
    const std::string_view binFolder = "/bin/";
    if (!env.fileExists || folder.size() < binFolder.size() ||
        folder.compare(folder.size() - binFolder.size(), binFolder.size(), binFolder) != 0) {
        return false;
    }
    const std::string prefix = folder.substr(0, folder.size() - binFolder.size() + 1);
    const std::string name = env.executablePath.substr(folder.size());
    return env.fileExists(prefix + "share/applications/" + name + ".desktop");
}

std::string ProgramFilesBase(const HomeEnvironment& env) {
    std::string folder = ExtractFilePath(env.executablePath);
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
    if (ExtractFilePath(base) == programFolder ||
        (!fileExists(ChangeFileExt(env.executablePath, ".dat")) &&
         !fileExists(SettingsFileBeside(env.executablePath)))) {
        return "";
    }
    return programFolder + " に書き込めないため、メモは " + ExtractFilePath(base) + " に、設定は " +
           ExtractFilePath(SettingsFileFor(env)) + " に置きます。" + programFolder +
           " にあるメモと設定は使いません。";
}
