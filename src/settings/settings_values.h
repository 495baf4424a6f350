#pragma once

#include <cstdint>
#include <string>

#include "core/color_value.h"
#include "records/note_look.h"

// The look of a note made from nothing: section NewMemo.
using NewNoteDefaults = NoteLook;

// Every control value of the settings dialog, as it reads them and as OK writes them.
struct SettingsValues {
    bool dataDefault = true;  // "指定しない(デフォルト設定)" selected
    std::string dataPath;
    bool dataBackUp = false;

    bool logDefault = true;
    std::string logPath;
    bool logBackUp = false;

    bool memoDefault = true;
    NewNoteDefaults memo;  // the preview's appearance

    bool dropTextFile = true;
    bool dropImageFile = true;
    std::int32_t move = 1;  // as read: 1 to 3 select a style, another value none
    std::int32_t resize = 1;
    bool frameColor = true;
    bool autoDisp = false;
    bool splash = true;
    bool trayIcon = true;
    bool allWorkspaces = false;

    bool moveLock = true;
    bool resizeLock = true;
    bool editLock = false;
    bool deleteLock = false;
    bool fontLock = false;
    bool colorLock = false;
    bool imageLock = false;
    bool bringLock = false;

    bool english = false;
    bool shortCut = false;

    friend bool operator==(const SettingsValues&, const SettingsValues&) = default;
};
