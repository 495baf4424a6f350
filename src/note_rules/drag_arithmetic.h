#pragma once

#include "core/geometry.h"

// A frame drag never makes a note or the settings preview smaller than this.
inline constexpr int kMinDragWidth = 30;
inline constexpr int kMinDragHeight = 20;

// A size below 1 (from a record or the new-note settings) would make a window that is never
// mapped: it becomes the drag minimum. Other sizes stay as they are.
constexpr int SeenWidth(int width) {
    return width < 1 ? kMinDragWidth : width;
}
constexpr int SeenHeight(int height) {
    return height < 1 ? kMinDragHeight : height;
}

// What the mouse coordinates of a drag are relative to.
enum class DragFollow {
    // The dragged window itself follows the mouse, so each move is relative to its new place.
    Window,
    // Only an outline follows; the window, and with it the mouse's origin, stays put.
    Outline,
};

// A frame drag from its press to its release.
struct ResizeDrag {
    int lastX = 0;
    int lastY = 0;
    int zone = 0;
    int edgeX = 0;
    int edgeY = 0;

    friend bool operator==(const ResizeDrag&, const ResizeDrag&) = default;
};

// The drag begun by a press at `press` on a width x height frame.
ResizeDrag BeginResize(Point press, int width, int height);

// The bounds after a mouse move to `mouse`: the grabbed edges follow, the opposite ones stay,
// never below the minimum size. Moves the drag's reference point along.
Rect ApplyResize(ResizeDrag& drag, const Rect& bounds, Point mouse, DragFollow follow);

// A move by the face from its press to its release.
struct MoveDrag {
    int grabX = 0;
    int grabY = 0;

    friend bool operator==(const MoveDrag&, const MoveDrag&) = default;
};

MoveDrag BeginMove(Point press);

// The bounds moved by the mouse's travel since the grab point; the size stays.
Rect ApplyMove(MoveDrag& drag, const Rect& bounds, Point mouse, DragFollow follow);

// A width x height rectangle centred in an area, halved toward zero (may start left of 0).
Rect CentredInArea(int areaWidth, int areaHeight, int width, int height);

// Whether no pixel of bounds lies inside an area of areaWidth x areaHeight at the origin.
bool LiesWhollyOutside(const Rect& bounds, int areaWidth, int areaHeight);

// Where a dropped preview ends: back in the centre when wholly outside its area, else as dropped.
Rect RecentredWhenOutside(const Rect& bounds, int areaWidth, int areaHeight);
