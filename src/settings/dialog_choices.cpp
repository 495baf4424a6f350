#include "settings/dialog_choices.h"

#include "core/file_names.h"

std::string BrowsedFilePath(std::string_view chosen, std::string_view ext) {
    if (SameTextAscii(ExtractFileExt(chosen), ext)) {
        return std::string(chosen);
    }
    return ChangeFileExt(chosen, ext);
}

std::int32_t DragStyleChoice(bool fillSelected, bool frameSelected) {
    if (fillSelected) {
        return 1;
    }
    return frameSelected ? 2 : 3;
}

int SettingsPageHelpContext(int page) {
    return 110 + 10 * page;
}
