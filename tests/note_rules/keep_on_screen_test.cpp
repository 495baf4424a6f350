/*
 * Checks the rules for a note's rectangle: one moves it back when the screen shows none of it, two
 * correct its size and leave its position alone. The tests compare whole rectangles, so a change
 * to a field that should stay as it was fails too.
 */
#include "note_rules/keep_on_screen.h"

#include <gtest/gtest.h>

namespace {

// The axes are judged separately, and touching a border still counts as on the screen. A left of
// 700 is past 640 and becomes 640 - 200 = 440, while exactly 640 stays.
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

// A side of zero or less becomes the drag minimum, 30 or 20, yet 10 x 5 is kept. The ceiling is
// 9999 for either side and takes no account of a screen.
TEST(ShownSize, KeepsSizesAsReadBetweenTheDragMinimumAndWhatARecordHolds) {
    struct Case {
        Rect window;
        Rect expected;
    };
    const Case cases[] = {
        {{10, 20, 200, 80}, {10, 20, 200, 80}},
        {{10, 20, 10, 5}, {10, 20, 10, 5}},  // small but seen: as read
        {{10, 20, 0, -3}, {10, 20, 30, 20}},
        {{10, 20, 1100, 100}, {10, 20, 1100, 100}},  // larger than any screen: as read
        {{10, 20, 2000, 900}, {10, 20, 2000, 900}},
        {{10, 20, 9999, 9999}, {10, 20, 9999, 9999}},
        {{-5, 0, 2147483647, 10000}, {-5, 0, 9999, 9999}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShownSize(c.window), c.expected) << c.window.width << "x" << c.window.height;
    }
}

// The ceiling here is the screen, so 1100 becomes 1024. The minimum wins over it when the two
// conflict.
TEST(ShowableSize, FitsAChosenSizeToTheScreenButNotBelowTheDragMinimum) {
    struct Case {
        Rect window;
        Rect expected;
    };
    // Screen 1024 x 768.
    const Case cases[] = {
        {{10, 20, 200, 80}, {10, 20, 200, 80}},
        {{10, 20, 0, -3}, {10, 20, 30, 20}},
        {{10, 20, 1100, 100}, {10, 20, 1024, 100}},
        {{-5, 0, 2147483647, 2147483647}, {-5, 0, 1024, 768}},
        {{0, 0, 1024, 768}, {0, 0, 1024, 768}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShowableSize(c.window, 1024, 768), c.expected)
            << c.window.width << "x" << c.window.height;
    }
    // A screen smaller than the minimum still leaves a note that can be dragged.
    EXPECT_EQ(ShowableSize({0, 0, 500, 500}, 0, 0), (Rect{0, 0, 30, 20}));
}

}  // namespace
