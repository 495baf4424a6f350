/*
 * Maps a point to the resize zone it lies in, its distances from the near edges and the cursor to
 * show. NearEdge judges one axis at a time, and the zone and the distances both rest on it, so
 * they agree on which edge is meant. FrameZone joins the two axis results with OR, which works
 * because the zone constants share no bits.
 */
#include "note_rules/frame_zones.h"

namespace {

enum class Near { Neither, LowEdge, HighEdge };

// The low edge (left, top) is tested first, so it wins where both are within reach.
Near NearEdge(int pos, int extent) {
    // Negative positions count as near the low edge too.
    if (pos < kFrameZoneDepth) {
        return Near::LowEdge;
    }
    // In an extent of 100, position 91 is the first near the high edge: 100 - 1 - 91 = 8.
    if (extent - 1 - pos < kFrameZoneDepth) {
        return Near::HighEdge;
    }
    return Near::Neither;
}

int EdgeDistance(int pos, int extent) {
    switch (NearEdge(pos, extent)) {
        case Near::LowEdge:
            return pos;
        case Near::HighEdge:
            return extent - 1 - pos;
        case Near::Neither:
            break;
    }
    // A point exactly on an edge also gives 0, so only FrameZone tells the two cases apart.
    return 0;
}

int ZonePart(Near near, int low, int high) {
    switch (near) {
        case Near::LowEdge:
            return low;
        case Near::HighEdge:
            return high;
        case Near::Neither:
            break;
    }
    return kZoneNone;
}

}  // namespace

int FrameZone(int x, int y, int width, int height) {
    return ZonePart(NearEdge(x, width), kZoneLeft, kZoneRight) |
           ZonePart(NearEdge(y, height), kZoneTop, kZoneBottom);
}

int EdgeX(int x, int width) {
    return EdgeDistance(x, width);
}

int EdgeY(int y, int height) {
    return EdgeDistance(y, height);
}

FrameCursor CursorForZone(int zone) {
    switch (zone) {
        case kZoneTop:
        case kZoneBottom:
            return FrameCursor::SizeNS;
        case kZoneRight:
        case kZoneLeft:
            return FrameCursor::SizeWE;
        case kZoneTop | kZoneRight:
        case kZoneBottom | kZoneLeft:
            return FrameCursor::SizeNESW;
        case kZoneBottom | kZoneRight:
        case kZoneTop | kZoneLeft:
            return FrameCursor::SizeNWSE;
        default:
            return FrameCursor::Default;
    }
}
