#pragma once

#include <map>
#include <utility>
#include <vector>

#include "core/color_value.h"
#include "core/geometry.h"

// One pen stroke of a frame: from `from` up to but not including `to`, as MoveTo/LineTo draw.
// Every stroke is horizontal or vertical.
struct FrameSegment {
    Point from;
    Point to;
    ColorValue color = 0;

    friend bool operator==(const FrameSegment&, const FrameSegment&) = default;
};

inline constexpr int kFrameRings = 3;

// Shade amount of ring 0 (outermost) to 2: 64, 43, 22 with the gradient, else 64 for all.
int RingAmount(int ring, bool gradient);

// The three rings of a w x h frame in drawing order: per ring, left and top in the first colour,
// right and bottom in the second.

// A note's own frame: raised (lighter first) when stuck, sunken (darker first) in the edit state.
// The bottom-left corner pixel of each ring is left out.
std::vector<FrameSegment> NoteFrameRings(int width, int height, ColorValue color, bool stuck,
                                         bool gradient);

// The settings dialog's preview: always raised, otherwise drawn as a note's frame.
std::vector<FrameSegment> SettingsPreviewRings(int width, int height, ColorValue color,
                                               bool gradient);

// The history dialog's preview: always raised; the left line starts one pixel lower, so the
// bottom-left corner pixel of each ring is drawn in the lighter shade.
std::vector<FrameSegment> HistoryPreviewRings(int width, int height, ColorValue color,
                                              bool gradient);

// The pixels that segments paint inside a width x height area, keyed by (x, y); a later
// segment paints over an earlier one.
using DrawnPixels = std::map<std::pair<int, int>, ColorValue>;
DrawnPixels PixelsOf(const std::vector<FrameSegment>& segments, int width, int height);
