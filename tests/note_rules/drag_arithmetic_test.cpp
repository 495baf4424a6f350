#include "note_rules/drag_arithmetic.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// Readable failure output for the value types under test.
static void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}
static void PrintTo(const ResizeDrag& d, std::ostream* os) {
    *os << "{last " << d.lastX << "," << d.lastY << " zone " << d.zone << " edge " << d.edgeX << ","
        << d.edgeY << "}";
}
static void PrintTo(const MoveDrag& d, std::ostream* os) {
    *os << "{grab " << d.grabX << "," << d.grabY << "}";
}

namespace {

// Plays a frame drag of a note at `start` with the mouse at screen points `path` (the first is
// the press) and returns the bounds after every move. The mouse is given to the rules as the
// window sees it: relative to the moving window, or to the window that stays under an outline.
std::vector<Rect> PlayResize(Rect start, const std::vector<Point>& path, DragFollow follow) {
    const auto relative = [](Point screen, const Rect& window) {
        return Point{screen.x - window.left, screen.y - window.top};
    };
    ResizeDrag drag = BeginResize(relative(path[0], start), start.width, start.height);
    Rect bounds = start;
    std::vector<Rect> seen;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const Rect& window = follow == DragFollow::Window ? bounds : start;
        bounds = ApplyResize(drag, bounds, relative(path[i], window), follow);
        seen.push_back(bounds);
    }
    return seen;
}

constexpr Rect kNote{50, 60, 100, 52};

TEST(BeginResize, RecordsZoneAndEdgeDistances) {
    EXPECT_EQ(BeginResize({183, 1}, 192, 52), (ResizeDrag{183, 1, 3, 8, 1}));
    EXPECT_EQ(BeginResize({2, 47}, 192, 52), (ResizeDrag{2, 47, 12, 2, 4}));
    EXPECT_EQ(BeginResize({100, 25}, 192, 52).zone, 0);
}

TEST(ApplyResize, RightEdgeStopsAt30AndWaitsForTheMouseToComeBack) {
    // Grabbed two pixels in from the right edge (edgeX 2).
    ResizeDrag drag = BeginResize({97, 25}, 100, 52);
    Rect r = kNote;
    struct Step {
        int x;
        int width;
        int lastX;
    };
    const Step steps[] = {
        {17, 30, 28},  // 80 to the left: stopped, reference at 30 - edgeX
        {20, 30, 28},  // still short of the reference point
        {28, 30, 28},  // back at it: exactly the minimum
        {29, 31, 29},  // past it: follows again
        {-1, 30, 28}, {40, 42, 40},
    };
    for (const auto& s : steps) {
        r = ApplyResize(drag, r, {s.x, 25}, DragFollow::Window);
        EXPECT_EQ(r, (Rect{50, 60, s.width, 52})) << s.x;
        EXPECT_EQ(drag.lastX, s.lastX) << s.x;
    }
    // A new width equal to the minimum is no stop: the mouse becomes the reference.
    ResizeDrag exact = BeginResize({97, 25}, 100, 52);
    EXPECT_EQ(ApplyResize(exact, kNote, {27, 25}, DragFollow::Window).width, 30);
    EXPECT_EQ(exact.lastX, 27);
}

TEST(ApplyResize, BottomEdgeStopsAt20) {
    ResizeDrag drag = BeginResize({40, 50}, 100, 52);
    const Rect r = ApplyResize(drag, kNote, {40, 10}, DragFollow::Outline);
    EXPECT_EQ(r, (Rect{50, 60, 100, 20}));
    EXPECT_EQ(drag.lastY, 19);
}

TEST(ApplyResize, EdgesFollowAlikeWithAndWithoutAnOutline) {
    // Screen path of the mouse; every size stays above the minimum.
    const std::vector<Point> leftEdge = {{52, 80}, {62, 80}, {72, 80}, {40, 80}};
    const std::vector<Point> topLeft = {{51, 61}, {61, 66}, {81, 71}, {31, 41}};
    const std::vector<Point> bottomRight = {{148, 110}, {168, 120}, {108, 90}};
    const std::vector<Point> topRight = {{148, 61}, {128, 51}, {140, 90}};
    const std::vector<Point> bottomLeft = {{51, 110}, {91, 112}, {40, 130}};
    const std::vector<Rect> expected[] = {
        {{60, 60, 90, 52}, {70, 60, 80, 52}, {38, 60, 112, 52}},
        {{60, 65, 90, 47}, {80, 70, 70, 42}, {30, 40, 120, 72}},
        {{50, 60, 120, 62}, {50, 60, 60, 32}},
        {{50, 50, 80, 62}, {50, 89, 92, 23}},
        {{90, 60, 60, 54}, {39, 60, 111, 72}},
    };
    const std::vector<Point>* paths[] = {&leftEdge, &topLeft, &bottomRight, &topRight, &bottomLeft};
    for (std::size_t i = 0; i < std::size(paths); ++i) {
        EXPECT_EQ(PlayResize(kNote, *paths[i], DragFollow::Window), expected[i]) << i;
        EXPECT_EQ(PlayResize(kNote, *paths[i], DragFollow::Outline), expected[i]) << i;
    }
}

TEST(ApplyResize, LeftEdgePastTheMinimumKeepsTheRightEdge) {
    // Pressed 2 pixels in from the left edge, dragged past the right edge (150), then back.
    const std::vector<Point> path = {{52, 80}, {140, 80}, {145, 80}, {137, 80}, {117, 80}};
    // The window's grabbed point waits at edgeX: the edge moves once the mouse passes 122.
    const std::vector<Rect> follows = {
        {120, 60, 30, 52}, {120, 60, 30, 52}, {120, 60, 30, 52}, {115, 60, 35, 52}};
    EXPECT_EQ(PlayResize(kNote, path, DragFollow::Window), follows);
    // The outline takes the mouse as its reference, so it grows as soon as the mouse turns.
    const std::vector<Rect> outline = {
        {120, 60, 30, 52}, {120, 60, 30, 52}, {112, 60, 38, 52}, {92, 60, 58, 52}};
    EXPECT_EQ(PlayResize(kNote, path, DragFollow::Outline), outline);
}

TEST(ApplyResize, LeftEdgeReferenceAtTheMinimum) {
    ResizeDrag window = BeginResize({2, 25}, 100, 52);
    ApplyResize(window, kNote, {90, 25}, DragFollow::Window);
    EXPECT_EQ(window.lastX, 2);
    ResizeDrag outline = BeginResize({2, 25}, 100, 52);
    ApplyResize(outline, kNote, {90, 25}, DragFollow::Outline);
    EXPECT_EQ(outline.lastX, 90);
    ResizeDrag top = BeginResize({40, 3}, 100, 52);
    EXPECT_EQ(ApplyResize(top, kNote, {40, 50}, DragFollow::Window), (Rect{50, 92, 100, 20}));
    EXPECT_EQ(top.lastY, 3);
}

TEST(ApplyResize, TopLeftCornerPastTheOppositeCornerLeavesTheMinimum) {
    for (DragFollow follow : {DragFollow::Window, DragFollow::Outline}) {
        const auto seen = PlayResize(kNote, {{51, 61}, {200, 140}}, follow);
        EXPECT_EQ(seen.back(), (Rect{120, 92, 30, 20}));
    }
}

TEST(ApplyResize, InsideZoneChangesNothing) {
    ResizeDrag drag = BeginResize({50, 25}, 100, 52);
    EXPECT_EQ(ApplyResize(drag, kNote, {80, 40}, DragFollow::Window), kNote);
}

TEST(ApplyMove, WindowCarriesTheGrabPointAndOutlineTakesTheMouse) {
    MoveDrag window = BeginMove({5, 5});
    Rect r{10, 10, 50, 40};
    r = ApplyMove(window, r, {8, 9}, DragFollow::Window);
    EXPECT_EQ(r, (Rect{13, 14, 50, 40}));
    EXPECT_EQ(window, (MoveDrag{5, 5}));

    MoveDrag outline = BeginMove({5, 5});
    r = {10, 10, 50, 40};
    r = ApplyMove(outline, r, {8, 9}, DragFollow::Outline);
    r = ApplyMove(outline, r, {-20, 13}, DragFollow::Outline);
    EXPECT_EQ(r, (Rect{-15, 18, 50, 40}));
    EXPECT_EQ(outline, (MoveDrag{-20, 13}));
}

TEST(RecentredWhenOutside, OnlyAPreviewWhollyOutsideGoesBackToTheCentre) {
    const Rect centred{-47, -69, 400, 300};
    EXPECT_EQ(CentredInArea(305, 161, 400, 300), centred);
    EXPECT_EQ(CentredInArea(305, 161, 200, 80), (Rect{52, 40, 200, 80}));
    EXPECT_EQ(CentredInArea(279, 173, 500, 80), (Rect{-110, 46, 500, 80}));

    struct DropCase {
        Rect dropped;
        bool outside;
    };
    const DropCase cases[] = {
        {{305, 0, 400, 300}, true},    {{304, 0, 400, 300}, false},  {{0, 161, 400, 300}, true},
        {{0, 160, 400, 300}, false},   {{-400, 0, 400, 300}, true},  {{-399, 0, 400, 300}, false},
        {{0, -300, 400, 300}, true},   {{0, -299, 400, 300}, false}, {{-500, -500, 400, 300}, true},
        {{-47, -69, 400, 300}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dropped.left << "," << c.dropped.top);
        EXPECT_EQ(LiesWhollyOutside(c.dropped, 305, 161), c.outside);
        EXPECT_EQ(RecentredWhenOutside(c.dropped, 305, 161), c.outside ? centred : c.dropped);
    }
}

}  // namespace
