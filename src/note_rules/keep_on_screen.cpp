#include "note_rules/keep_on_screen.h"

Rect KeepOnScreen(Rect window, int screenWidth, int screenHeight) {
    if (window.left + window.width < 0) {
        window.left = 0;
    }
    if (window.left > screenWidth) {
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
