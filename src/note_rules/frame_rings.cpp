/*
 * Computes a bevelled frame as a list of strokes, in nested rings that each lie one pixel further
 * in. The public ring functions differ only in what they pass to Rings: which shade comes first
 * and how far up the left line starts. PixelsOf replays such a list into a map from position to
 * colour, so the order of the strokes matters where they overlap.
 */
#include "note_rules/frame_rings.h"

#include <algorithm>
#include <cstdlib>

#include "note_rules/colour_shades.h"

namespace {

// leftStartLift is how far above the bottom line of a ring its left line starts.
std::vector<FrameSegment> Rings(int w, int h, ColorValue color, bool lighterFirst, bool gradient,
                                int leftStartLift) {
    std::vector<FrameSegment> segments;
    segments.reserve(4 * kFrameRings);
    for (int i = 0; i < kFrameRings; ++i) {
        const int amount = RingAmount(i, gradient);
        const ColorValue lighter = LighterShade(color, amount);
        const ColorValue darker = DarkerShade(color, amount);
        const ColorValue first = lighterFirst ? lighter : darker;
        const ColorValue second = lighterFirst ? darker : lighter;
        // right and bottom are the last pixels inside the ring: a frame 10 wide has its right line
        // at x = 9, 8 and 7.
        const int right = w - 1 - i;
        const int bottom = h - 1 - i;
        const Point start{i, bottom - leftStartLift};
        const Point topLeft{i, i};
        const Point topRight{right, i};
        const Point bottomRight{right, bottom};
        const Point bottomLeft{i, bottom};
        // Each stroke leaves out its end pixel, and the next one paints it as its start, so no
        // corner is painted twice. Only bottomLeft has no next stroke: with h = 8 and a lift of 1,
        // ring 0 starts at (0, 6) and (0, 7) stays unpainted, while a lift of 0 starts at (0, 7)
        // and fills it.
        segments.push_back({start, topLeft, first});
        segments.push_back({topLeft, topRight, first});
        segments.push_back({topRight, bottomRight, second});
        segments.push_back({bottomRight, bottomLeft, second});
    }
    return segments;
}

int Step(int from, int to) {
    return (to > from) - (to < from);
}

}  // namespace

int RingAmount(int ring, bool gradient) {
    return gradient ? 64 - 21 * ring : 64;
}

std::vector<FrameSegment> NoteFrameRings(int width, int height, ColorValue color, bool stuck,
                                         bool gradient) {
    return Rings(width, height, color, stuck, gradient, 1);
}

std::vector<FrameSegment> SettingsPreviewRings(int width, int height, ColorValue color,
                                               bool gradient) {
    return Rings(width, height, color, true, gradient, 1);
}

std::vector<FrameSegment> HistoryPreviewRings(int width, int height, ColorValue color,
                                              bool gradient) {
    return Rings(width, height, color, true, gradient, 0);
}

DrawnPixels PixelsOf(const std::vector<FrameSegment>& segments, int width, int height) {
    DrawnPixels pixels;
    for (const FrameSegment& s : segments) {
        const int dx = Step(s.from.x, s.to.x);
        const int dy = Step(s.from.y, s.to.y);
        // Strokes are horizontal or vertical, so the longer extent is the pixel count.
        const int count = std::max(std::abs(s.to.x - s.from.x), std::abs(s.to.y - s.from.y));
        for (int k = 0; k < count; ++k) {
            const int x = s.from.x + k * dx;
            const int y = s.from.y + k * dy;
            // Strokes are not shortened for tiny frames: at a width of 2, ring 2 has its right
            // line at x = -1, and such pixels are dropped here.
            if (x >= 0 && y >= 0 && x < width && y < height) {
                pixels[{x, y}] = s.color;
            }
        }
    }
    return pixels;
}
