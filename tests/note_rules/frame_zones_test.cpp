/*
 * Checks which frame edge or corner a point falls in, how far it is from that edge, and which
 * cursor the zone shows. Zones add up from 1 top, 2 right, 4 bottom and 8 left, so 9 is the top
 * left corner.
 */
#include "note_rules/frame_zones.h"

#include <gtest/gtest.h>

namespace {

struct ZoneCase {
    int x, y, width, height;
    int zone;
    int edgeX, edgeY;
};

TEST(FrameZone, NinePixelsDeepWithCornersNineAlongTheStrip) {
    // Distances run from 0 to 8: x 183 of 192 is 191 - 183 = 8 from the right. Outside the strip
    // the distance is also 0, so only the zone tells the two apart.
    const ZoneCase cases[] = {
        {183, 1, 192, 52, 3, 8, 1},
        {182, 1, 192, 52, 1, 0, 1},
        {8, 1, 192, 52, 9, 8, 1},
        {9, 1, 192, 52, 1, 0, 1},
        {191, 25, 192, 52, 2, 0, 0},
        {0, 25, 192, 52, 8, 0, 0},
        {100, 51, 192, 52, 4, 0, 0},
        {100, 43, 192, 52, 4, 0, 8},
        {100, 42, 192, 52, 0, 0, 0},
        {190, 50, 192, 52, 6, 1, 1},
        {2, 49, 192, 52, 12, 2, 2},
        {100, 20, 192, 52, 0, 0, 0},
        // Narrower and lower than 18: left wins over right, top over bottom.
        {5, 4, 10, 10, 9, 5, 4},
        {8, 13, 15, 14, 12, 8, 0},
        {9, 9, 15, 14, 6, 5, 4},
        {14, 5, 15, 14, 3, 0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.x << "," << c.y << ") in " << c.width << "x" << c.height);
        EXPECT_EQ(FrameZone(c.x, c.y, c.width, c.height), c.zone);
        EXPECT_EQ(EdgeX(c.x, c.width), c.edgeX);
        EXPECT_EQ(EdgeY(c.y, c.height), c.edgeY);
    }
}

TEST(CursorForZone, SizingCursorOfEachZone) {
    // Diagonally opposite corners share a cursor. Zones 5 and 10 would join opposite edges, so
    // they get the default.
    const std::pair<int, FrameCursor> cases[] = {
        {1, FrameCursor::SizeNS},   {4, FrameCursor::SizeNS},   {2, FrameCursor::SizeWE},
        {8, FrameCursor::SizeWE},   {3, FrameCursor::SizeNESW}, {12, FrameCursor::SizeNESW},
        {6, FrameCursor::SizeNWSE}, {9, FrameCursor::SizeNWSE}, {0, FrameCursor::Default},
        {5, FrameCursor::Default},  {10, FrameCursor::Default},
    };
    for (const auto& [zone, cursor] : cases) {
        EXPECT_EQ(CursorForZone(zone), cursor) << zone;
    }
}

}  // namespace
