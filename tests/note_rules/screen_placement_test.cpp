#include "note_rules/screen_placement.h"

#include <gtest/gtest.h>

namespace {

// Two monitors side by side: a tall one on the left and a shorter one on the right, so the
// desktop's bounding box (0, 0, 2304, 1024) holds a strip below the right one that no screen shows.
const std::vector<Rect> kSideBySide = {{0, 0, 1280, 1024}, {1280, 0, 1024, 768}};

TEST(PlaceOnScreens, MovesOnlyWindowsThatNoScreenShows) {
    struct Case {
        const char* what;
        Rect window;
        Rect expected;
    };
    const Case cases[] = {
        {"on the left screen", {100, 100, 200, 80}, {100, 100, 200, 80}},
        {"across both", {1200, 300, 200, 80}, {1200, 300, 200, 80}},
        {"partly below the short screen", {1500, 700, 200, 80}, {1500, 700, 200, 80}},
        {"one pixel on the left screen", {-199, 10, 200, 80}, {-199, 10, 200, 80}},
        // Below the short screen, inside the bounding box: up onto it, size kept.
        {"below the short screen", {1500, 900, 200, 80}, {1500, 688, 200, 80}},
        // Nearer the left screen's corner than the right one's bottom edge.
        {"below both, far left", {100, 1100, 200, 80}, {100, 944, 200, 80}},
        {"touching the right edge only", {2304, 100, 200, 80}, {2104, 100, 200, 80}},
        // A monitor that is gone: far to the right, onto the right screen's edge.
        {"on a removed third monitor", {2600, 50, 300, 200}, {2004, 50, 300, 200}},
        {"above everything", {600, -500, 200, 80}, {600, 0, 200, 80}},
        // Larger than the screen it lands on: at that screen's corner.
        {"larger than the screen", {3000, 100, 1100, 900}, {1280, 0, 1100, 900}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceOnScreens(c.window, kSideBySide), c.expected) << c.what;
    }
}

TEST(PlaceOnScreens, NoScreensLeaveTheWindowAndTiesGoToTheFirstScreen) {
    EXPECT_EQ(PlaceOnScreens({5000, 5000, 10, 10}, {}), (Rect{5000, 5000, 10, 10}));
    // Exactly between two screens stacked with a gap: the first one listed.
    const std::vector<Rect> stacked = {{0, 0, 800, 600}, {0, 700, 800, 600}};
    EXPECT_EQ(NearestScreen({100, 640, 50, 20}, stacked), 0);
    EXPECT_EQ(PlaceOnScreens({100, 640, 50, 20}, stacked), (Rect{100, 580, 50, 20}));
    EXPECT_EQ(NearestScreen({100, 660, 50, 20}, stacked), 1);
    // Screens with an offset origin, as a monitor left of the primary gives.
    const std::vector<Rect> leftOfPrimary = {{0, 0, 1920, 1080}, {-1280, 56, 1280, 1024}};
    EXPECT_EQ(PlaceOnScreens({-1500, 0, 200, 40}, leftOfPrimary), (Rect{-1280, 56, 200, 40}));
}

}  // namespace
