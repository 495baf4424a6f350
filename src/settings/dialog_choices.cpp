/*
 * Turns what the settings dialogs return into stored values: file paths with the right extension,
 * a message text, a drag style number and a help number. The functions keep no state, and the file
 * check is passed in by the caller.
 */
#include "settings/dialog_choices.h"

#include "core/file_names.h"

#include <vector>

// A matching extension is returned as chosen, so its own spelling survives.
std::string BrowsedFilePath(std::string_view chosen, std::string_view ext) {
    if (SameTextAscii(ExtractFileExt(chosen), ext)) {
        return std::string(chosen);
    }
    return ChangeFileExt(chosen, ext);
}

std::string BrowsedDataFilePath(std::string_view chosen, std::string_view ext,
                                std::string_view defaultExt,
                                const std::function<bool(const std::string&)>& exists) {
    const std::string path = ExtractFileExt(chosen).empty()
                                 ? std::string(chosen) + std::string(defaultExt)
                                 : BrowsedFilePath(chosen, ext);
    // The path as built wins over any other spelling.
    if (exists(path)) {
        return path;
    }
    const std::string pathExt = ExtractFileExt(path);
    const std::string stem = path.substr(0, path.size() - pathExt.size());
    std::vector<std::size_t> letters;
    for (std::size_t i = 0; i < pathExt.size(); ++i) {
        const char c = pathExt[i];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            letters.push_back(i);
        }
    }
    // Every spelling of the extension by letter case; an extension has a few letters.
    for (unsigned mask = 0; letters.size() < 8 && mask < (1u << letters.size()); ++mask) {
        std::string spelling = pathExt;
        for (std::size_t j = 0; j < letters.size(); ++j) {
            const char c = spelling[letters[j]];
            const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            spelling[letters[j]] = (mask >> j) & 1u ? static_cast<char>(lower - 'a' + 'A') : lower;
        }
        if (spelling != pathExt && exists(stem + spelling)) {
            return stem + spelling;
        }
    }
    // Nothing exists under any spelling tried, so the caller gets the path of a file still to be
    // made.
    return path;
}

std::string SettingsSavedLoginNotChangedMessage(std::string_view settingsPath, bool wanted,
                                                std::string_view reason) {
    return "設定は " + std::string(settingsPath) + " に保存しましたが、ログイン時に起動する設定を" +
           (wanted ? "作れませんでした: " : "外せませんでした: ") + std::string(reason);
}

// Fill wins if both are selected; neither gives 3.
std::int32_t DragStyleChoice(bool fillSelected, bool frameSelected) {
    if (fillSelected) {
        return 1;
    }
    return frameSelected ? 2 : 3;
}

// Pages count from 0: page 0 gives 110, page 2 gives 130.
int SettingsPageHelpContext(int page) {
    return 110 + 10 * page;
}
