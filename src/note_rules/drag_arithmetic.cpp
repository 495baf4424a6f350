#include "note_rules/drag_arithmetic.h"

#include "note_rules/frame_zones.h"

namespace {

// One axis of a resize. start/size are the bounds on that axis, last the reference point.
struct Axis {
    int& start;
    int& size;
    int& last;
};

// The far edge (right, bottom) follows; at the minimum the reference goes where the grabbed
// point would lie on a note of minimum size, so the edge waits for the mouse to come back.
void DragFarEdge(Axis axis, int mouse, int edge, int minimum) {
    const int size = axis.size + (mouse - axis.last);
    if (size >= minimum) {
        axis.size = size;
        axis.last = mouse;
    } else {
        axis.size = minimum;
        axis.last = minimum - edge;
    }
}

// The near edge (left, top) follows and the far edge stays, also at the minimum. A window that
// follows keeps the grabbed point under the mouse, so its reference does not change.
void DragNearEdge(Axis axis, int mouse, int edge, int minimum, DragFollow follow) {
    const int d = mouse - axis.last;
    const int size = axis.size - d;
    if (size >= minimum) {
        axis.start += d;
        axis.size = size;
        if (follow == DragFollow::Outline) {
            axis.last = mouse;
        }
    } else {
        axis.start += d - (minimum - size);
        axis.size = minimum;
        axis.last = follow == DragFollow::Outline ? mouse : edge;
    }
}

}  // namespace

ResizeDrag BeginResize(Point press, int width, int height) {
    return {press.x, press.y, FrameZone(press.x, press.y, width, height), EdgeX(press.x, width),
            EdgeY(press.y, height)};
}

Rect ApplyResize(ResizeDrag& drag, const Rect& bounds, Point mouse, DragFollow follow) {
    Rect r = bounds;
    const Axis horizontal{r.left, r.width, drag.lastX};
    if (HasRight(drag.zone)) {
        DragFarEdge(horizontal, mouse.x, drag.edgeX, kMinDragWidth);
    } else if (HasLeft(drag.zone)) {
        DragNearEdge(horizontal, mouse.x, drag.edgeX, kMinDragWidth, follow);
    }
    const Axis vertical{r.top, r.height, drag.lastY};
    if (HasTop(drag.zone)) {
        DragNearEdge(vertical, mouse.y, drag.edgeY, kMinDragHeight, follow);
    } else if (HasBottom(drag.zone)) {
        DragFarEdge(vertical, mouse.y, drag.edgeY, kMinDragHeight);
    }
    return r;
}

MoveDrag BeginMove(Point press) {
    return {press.x, press.y};
}

Rect ApplyMove(MoveDrag& drag, const Rect& bounds, Point mouse, DragFollow follow) {
    Rect r = bounds;
    r.left += mouse.x - drag.grabX;
    r.top += mouse.y - drag.grabY;
    // A window that follows carries the grabbed point along under the mouse.
    if (follow == DragFollow::Outline) {
        drag.grabX = mouse.x;
        drag.grabY = mouse.y;
    }
    return r;
}

Rect CentredInArea(int areaWidth, int areaHeight, int width, int height) {
    return {(areaWidth - width) / 2, (areaHeight - height) / 2, width, height};
}

bool LiesWhollyOutside(const Rect& bounds, int areaWidth, int areaHeight) {
    return bounds.left >= areaWidth || bounds.top >= areaHeight ||
           bounds.left + bounds.width <= 0 || bounds.top + bounds.height <= 0;
}

Rect RecentredWhenOutside(const Rect& bounds, int areaWidth, int areaHeight) {
    if (LiesWhollyOutside(bounds, areaWidth, areaHeight)) {
        return CentredInArea(areaWidth, areaHeight, bounds.width, bounds.height);
    }
    return bounds;
}
