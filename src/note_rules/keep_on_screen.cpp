/*
 * Corrects a window's rectangle by plain arithmetic: KeepOnScreen changes only its place, the
 * other two only its size.
 */
#include "note_rules/keep_on_screen.h"

#include <algorithm>

#include "note_rules/drag_arithmetic.h"

Rect KeepOnScreen(Rect window, int screenWidth, int screenHeight) {
    if (window.left + window.width < 0) {
        window.left = 0;
    }
    if (window.left > screenWidth) {
        // May go negative for a window wider than the screen: 1000 - 1200 gives -200, which still
        // covers it.
        window.left = screenWidth - window.width;
    }
    if (window.top + window.height < 0) {
        window.top = 0;
    }
    if (window.top > screenHeight) {
        window.top = screenHeight - window.height;
    }
    return window;
}

Rect ShownSize(Rect window) {
    window.width = std::min(SeenWidth(window.width), kLargestNoteSize);
    window.height = std::min(SeenHeight(window.height), kLargestNoteSize);
    return window;
}

Rect ShowableSize(Rect window, int screenWidth, int screenHeight) {
    window = ShownSize(window);
    // The inner max keeps a tiny screen from forcing the width below the drag minimum.
    window.width = std::min(window.width, std::max(screenWidth, kMinDragWidth));
    window.height = std::min(window.height, std::max(screenHeight, kMinDragHeight));
    return window;
}
