/*
 * Checks the shaded frame drawn around a note and its two previews. The ring functions return
 * strokes as coloured segments, ring by ring from the outside in, and PixelsOf turns these into a
 * map from pixel to colour. Some tests look at the strokes themselves, others at the painted
 * pixels, where a missing corner or an overpainted pixel shows up. Expected colours come from
 * LighterShade and DarkerShade.
 */
#include "note_rules/frame_rings.h"

#include <gtest/gtest.h>

#include "note_rules/colour_shades.h"

namespace {

constexpr ColorValue kYellow = kDefaultNoteColor;

// With the gradient each ring loses 21: 64, 43, 22.
TEST(RingAmount, FadesInwardOnlyWithTheGradient) {
    EXPECT_EQ(RingAmount(0, true), 64);
    EXPECT_EQ(RingAmount(1, true), 43);
    EXPECT_EQ(RingAmount(2, true), 22);
    for (int i = 0; i < kFrameRings; ++i) {
        EXPECT_EQ(RingAmount(i, false), 64) << i;
    }
}

// Four strokes per ring run left, top, right, bottom, each starting where the one before ended.
// Twelve segments therefore mean three rings, and ring 1 starts at index 4.
TEST(NoteFrameRings, OuterRingStrokesOfA192By52Note) {
    const auto segments = NoteFrameRings(192, 52, kYellow, true, true);
    ASSERT_EQ(segments.size(), 12u);
    const ColorValue light = LighterShade(kYellow, 64);
    const ColorValue dark = DarkerShade(kYellow, 64);
    EXPECT_EQ(segments[0], (FrameSegment{{0, 50}, {0, 0}, light}));
    EXPECT_EQ(segments[1], (FrameSegment{{0, 0}, {191, 0}, light}));
    EXPECT_EQ(segments[2], (FrameSegment{{191, 0}, {191, 51}, dark}));
    EXPECT_EQ(segments[3], (FrameSegment{{191, 51}, {0, 51}, dark}));
    // The next ring starts one pixel in from every side.
    EXPECT_EQ(segments[4].from, (Point{1, 49}));
    EXPECT_EQ(segments[7].to, (Point{1, 50}));
}

// A stroke leaves out its end point, and the next stroke paints it. The last one ends at (0,51)
// and the first starts at (0,50), so nothing paints that corner.
TEST(NoteFrameRings, PaintsEachRingButItsBottomLeftCorner) {
    const auto pixels = PixelsOf(NoteFrameRings(192, 52, kYellow, false, true), 192, 52);
    // Left line (0,50) up to (0,1), top (0,0) to (190,0), right (191,0) to (191,50), bottom
    // (191,51) to (1,51).
    for (const auto& [x, y] :
         {std::pair{0, 50}, {0, 1}, {0, 0}, {190, 0}, {191, 0}, {191, 50}, {191, 51}, {1, 51}}) {
        EXPECT_TRUE(pixels.contains({x, y})) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{0, 51}, {1, 50}, {2, 49}, {3, 3}, {100, 20}}) {
        EXPECT_FALSE(pixels.contains({x, y})) << x << "," << y;
    }
    // A ring of w by h has 2 * (w + h) - 4 pixels, less the unpainted corner: 483, 475 and 467
    // here. The sum holds because the rings do not overlap.
    const int ringPixels = 2 * (192 + 52) - 4 - 1;
    const int ring1 = 2 * (190 + 50) - 4 - 1;
    const int ring2 = 2 * (188 + 48) - 4 - 1;
    EXPECT_EQ(pixels.size(), static_cast<std::size_t>(ringPixels + ring1 + ring2));
}

struct RingColours {
    bool stuck;
    int ring;
    ColorValue leftTop;
    ColorValue rightBottom;
};

TEST(NoteFrameRings, EditStateIsSunkenAndStuckRaised) {
    const RingColours cases[] = {
        {false, 0, RgbColor(191, 191, 64), RgbColor(255, 255, 192)},
        {false, 2, RgbColor(233, 233, 106), RgbColor(255, 255, 150)},
        {true, 0, RgbColor(255, 255, 192), RgbColor(191, 191, 64)},
        {true, 1, RgbColor(255, 255, 171), RgbColor(212, 212, 85)},
        {true, 2, RgbColor(255, 255, 150), RgbColor(233, 233, 106)},
    };
    for (const auto& c : cases) {
        const auto pixels = PixelsOf(NoteFrameRings(192, 52, kYellow, c.stuck, true), 192, 52);
        // Row 20 and column 100 are clear of the corners, so each lookup meets exactly one stroke
        // of the ring.
        const int i = c.ring;
        EXPECT_EQ(pixels.at({i, 20}), c.leftTop) << "left of ring " << i;
        EXPECT_EQ(pixels.at({100, i}), c.leftTop) << "top of ring " << i;
        EXPECT_EQ(pixels.at({191 - i, 20}), c.rightBottom) << "right of ring " << i;
        EXPECT_EQ(pixels.at({100, 51 - i}), c.rightBottom) << "bottom of ring " << i;
    }
}

TEST(NoteFrameRings, FlatFrameShadesEveryRingBy64) {
    const auto pixels = PixelsOf(NoteFrameRings(192, 52, kYellow, false, false), 192, 52);
    for (int i = 0; i < kFrameRings; ++i) {
        EXPECT_EQ(pixels.at({i, 20}), DarkerShade(kYellow, 64)) << i;
        EXPECT_EQ(pixels.at({100, 51 - i}), LighterShade(kYellow, 64)) << i;
    }
}

TEST(PreviewRings, SettingsPreviewIsTheStuckNoteFrame) {
    // Compares the segments in order, so the preview also shares the note's unpainted corner.
    for (bool gradient : {true, false}) {
        EXPECT_EQ(SettingsPreviewRings(200, 80, RgbColor(0, 0, 128), gradient),
                  NoteFrameRings(200, 80, RgbColor(0, 0, 128), true, gradient));
    }
}

TEST(PreviewRings, HistoryPreviewPaintsTheBottomLeftCornerLight) {
    const auto pixels = PixelsOf(HistoryPreviewRings(192, 52, kYellow, true), 192, 52);
    for (int i = 0; i < kFrameRings; ++i) {
        const int amount = RingAmount(i, true);
        // Unlike the note frame, this corner is painted, and in the light colour of the left side.
        EXPECT_EQ(pixels.at({i, 51 - i}), LighterShade(kYellow, amount)) << i;
        EXPECT_EQ(pixels.at({i, 20}), LighterShade(kYellow, amount)) << i;
        EXPECT_EQ(pixels.at({191 - i, 20}), DarkerShade(kYellow, amount)) << i;
        EXPECT_EQ(pixels.at({100, 51 - i}), DarkerShade(kYellow, amount)) << i;
    }
    const auto flat = HistoryPreviewRings(192, 52, kYellow, false);
    // With four strokes to a ring, index 8 opens ring 2, where the gradient would give 22 instead
    // of 64.
    EXPECT_EQ(flat[8].color, LighterShade(kYellow, 64));
}

TEST(PixelsOf, LeavesOutEndPointsAndClipsToTheArea) {
    // The first stroke paints x 2 to 4. The second is cut off above row 0, the third has no length
    // and paints nothing, and the fourth repaints (4,0), where the later colour wins.
    const std::vector<FrameSegment> segments = {
        {{2, 0}, {5, 0}, 1}, {{1, 1}, {1, -3}, 2}, {{3, 0}, {3, 0}, 3}, {{4, 0}, {3, 0}, 4}};
    const DrawnPixels expected = {{{2, 0}, 1}, {{3, 0}, 1}, {{4, 0}, 4}, {{1, 1}, 2}, {{1, 0}, 2}};
    EXPECT_EQ(PixelsOf(segments, 5, 5), expected);
}

}  // namespace
