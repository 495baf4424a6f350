#pragma once

#include <cstdint>

// Global option word, kept by the title window.
using OptionFlags = std::uint32_t;

inline constexpr OptionFlags ofMoveLock = 0x0001;
inline constexpr OptionFlags ofResizeLock = 0x0002;
inline constexpr OptionFlags ofEditLock = 0x0004;
inline constexpr OptionFlags ofDeleteLock = 0x0008;
inline constexpr OptionFlags ofColorLock = 0x0010;
inline constexpr OptionFlags ofFontLock = 0x0020;
inline constexpr OptionFlags ofImageLock = 0x0040;
inline constexpr OptionFlags ofBringLock = 0x0080;
inline constexpr OptionFlags ofMoveMask = 0x0300;
inline constexpr OptionFlags ofResizeMask = 0x0C00;
inline constexpr OptionFlags ofFrameColor = 0x1000;
inline constexpr OptionFlags ofDropTextFile = 0x2000;
inline constexpr OptionFlags ofDropImageFile = 0x4000;
inline constexpr OptionFlags ofEnglish = 0x8000;

// Application option word, kept by the application object.
using AppFlags = std::uint32_t;

inline constexpr AppFlags afAutoDisp = 0x0001;
inline constexpr AppFlags afShortCut = 0x0002;
// The program's own additions: an icon in the panel's tray, and every window on all workspaces.
inline constexpr AppFlags afTrayIcon = 0x0004;
inline constexpr AppFlags afAllWorkspaces = 0x0008;

// Drag styles of the move and resize fields; 0 (a value outside 1 to 3 in the file) acts as msFill.
enum class DragStyle { msFill = 1, msFrame = 2, msBoss = 3 };

constexpr DragStyle MoveStyleOf(OptionFlags flags) {
    const auto v = (flags & ofMoveMask) >> 8;
    return v == 0 ? DragStyle::msFill : static_cast<DragStyle>(v);
}

constexpr DragStyle ResizeStyleOf(OptionFlags flags) {
    const auto v = (flags & ofResizeMask) >> 10;
    return v == 0 ? DragStyle::msFill : static_cast<DragStyle>(v);
}

// Whether a drag of this style draws an outline, given whether Shift was held at the press.
constexpr bool UsesOutline(DragStyle style, bool shiftAtPress) {
    return style == DragStyle::msFrame || (style == DragStyle::msBoss && shiftAtPress);
}
