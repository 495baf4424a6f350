#include "note_rules/screen_placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "note_rules/keep_on_screen.h"

namespace {

// How far apart two ranges [a, a + la) and [b, b + lb) are; 0 when they meet or overlap.
std::int64_t Gap(int a, int la, int b, int lb) {
    const std::int64_t aEnd = std::int64_t{a} + la;
    const std::int64_t bEnd = std::int64_t{b} + lb;
    return std::max<std::int64_t>({0, b - aEnd, a - bEnd});
}

// Left or top that brings a window of length onto the screen's range, moving it as little as
// possible; a window longer than the screen starts at the screen's start.
int Into(int start, int length, int screenStart, int screenLength) {
    if (length >= screenLength || start < screenStart) {
        return screenStart;
    }
    return std::min(start, screenStart + screenLength - length);
}

}  // namespace

bool Overlaps(const Rect& window, const Rect& screen) {
    return window.width > 0 && window.height > 0 && screen.width > 0 && screen.height > 0 &&
           std::int64_t{window.left} < std::int64_t{screen.left} + screen.width &&
           std::int64_t{screen.left} < std::int64_t{window.left} + window.width &&
           std::int64_t{window.top} < std::int64_t{screen.top} + screen.height &&
           std::int64_t{screen.top} < std::int64_t{window.top} + window.height;
}

int NearestScreen(const Rect& window, const std::vector<Rect>& screens) {
    int nearest = -1;
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const Rect& s = screens[i];
        const std::int64_t dx = Gap(window.left, window.width, s.left, s.width);
        const std::int64_t dy = Gap(window.top, window.height, s.top, s.height);
        if (const std::int64_t distance = dx * dx + dy * dy; distance < best) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

Rect PlaceOnScreens(const Rect& window, const std::vector<Rect>& screens) {
    if (std::any_of(screens.begin(), screens.end(),
                    [&](const Rect& s) { return Overlaps(window, s); })) {
        return window;
    }
    const int index = NearestScreen(window, screens);
    if (index < 0) {
        return window;
    }
    const Rect& s = screens[static_cast<std::size_t>(index)];
    const Rect moved{Into(window.left, window.width, s.left, s.width),
                     Into(window.top, window.height, s.top, s.height), window.width, window.height};
    // The keep-on-screen rule counts from the screen's own corner.
    Rect local = KeepOnScreen({moved.left - s.left, moved.top - s.top, moved.width, moved.height},
                              s.width, s.height);
    local.left += s.left;
    local.top += s.top;
    return local;
}
