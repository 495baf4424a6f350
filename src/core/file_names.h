#pragma once

#include <functional>
#include <string>
#include <string_view>

// The path with its extension (from the last "." after the last "/") replaced by ext, or ext
// appended when it has none. ext includes its dot.
std::string ChangeFileExt(std::string_view path, std::string_view ext);

// The folder part of a path, up to and including the last "/"; empty when there is none.
std::string ExtractFilePath(std::string_view path);

// The extension of a file name, dot included: from the last "." after the last path separator
// ("/", "\" or ":"); empty when there is none.
std::string ExtractFileExt(std::string_view path);

// Compares ignoring the case of the letters a to z only.
bool SameTextAscii(std::string_view a, std::string_view b);

// The folder a browse dialog starts in for the path typed in an edit: that path's folder when it
// names an existing one, else the fallback.
std::string BrowseStartFolder(std::string_view editText, std::string_view fallback,
                              const std::function<bool(const std::string&)>& isDirectory);

// Where the program keeps its files. All of them are named from the returned path by changing
// its extension, as they would be named from the executable's own path.
struct HomeEnvironment {
    std::string executablePath;  // the real path of the running executable
    std::string xdgDataHome;     // $XDG_DATA_HOME, may be empty
    std::string home;            // $HOME
    std::function<bool(const std::string& folder)> isWritableFolder;
    std::function<bool(const std::string& path)> fileExists;  // may be empty: nothing installed
    std::string xdgConfigHome;                                // $XDG_CONFIG_HOME, may be empty
};

// An installed copy: PREFIX/bin/NAME with its desktop entry PREFIX/share/applications/NAME.desktop,
// as the install step lays it out.
bool IsInstalledCopy(const HomeEnvironment& env);

// Beside the executable when its folder is writable and it is not an installed copy (root can
// write to /usr/local/bin, which is still no place for a user's notes); otherwise the same file
// name in the user's data folder ($XDG_DATA_HOME/petariko, default ~/.local/share/petariko).
std::string ProgramFilesBase(const HomeEnvironment& env);

// The settings file of a copy whose files are named from base: base with ".INI".
std::string SettingsFileBeside(std::string_view base);

// The settings file: beside the executable when the other files are, otherwise NAME.INI in the
// user's config folder, where Linux keeps settings.
std::string SettingsFileFor(const HomeEnvironment& env);

// The user's config folder of the program: $XDG_CONFIG_HOME/petariko, or ~/.config/petariko
// when that is unset or relative.
std::string UserConfigFolder(const HomeEnvironment& env);

// What the user is told when the files moved to the user's data folder although the program's
// folder holds notes or settings (fileExists tells), which this run then does not use; empty
// when nothing there is left unused.
std::string MovedFilesNotice(const HomeEnvironment& env,
                             const std::function<bool(const std::string&)>& fileExists);

// The user's data folder of the program, used when the executable's folder is not writable.
std::string UserDataFolder(const HomeEnvironment& env);

// Whether name, a file name without its folder, is a conflict copy that a file-sync service
// left beside the file named dataName: "<stem>.sync-conflict-<date>-<time>-<device><ext>",
// "<stem> (conflicted copy …)<ext>", "<stem> (…'s conflicted copy …)<ext>" or
// "<stem>_conflict-<date>-<time><ext>".
bool IsConflictCopyName(std::string_view name, std::string_view dataName);
