#include "note_rules/keep_on_screen.h"

#include <gtest/gtest.h>

namespace {

TEST(KeepOnScreen, PullsBackOnlyWindowsWhollyOffTheScreen) {
    struct Case {
        Rect window;
        Rect expected;
    };
    // Screen 640 x 480.
    const Case cases[] = {
        {{-150, 20, 200, 80}, {-150, 20, 200, 80}},  // still overlaps
        {{-300, 20, 200, 80}, {0, 20, 200, 80}},
        {{-200, 20, 200, 80}, {-200, 20, 200, 80}},  // right edge exactly at 0
        {{700, 20, 200, 80}, {440, 20, 200, 80}},
        {{640, 20, 200, 80}, {640, 20, 200, 80}},  // left edge exactly at the width
        {{10, -100, 200, 80}, {10, 0, 200, 80}},
        {{10, -80, 200, 80}, {10, -80, 200, 80}},
        {{10, 481, 200, 80}, {10, 400, 200, 80}},
        {{10, 480, 200, 80}, {10, 480, 200, 80}},
        {{-900, 900, 200, 80}, {0, 400, 200, 80}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeepOnScreen(c.window, 640, 480), c.expected)
            << c.window.left << "," << c.window.top;
    }
}

}  // namespace
