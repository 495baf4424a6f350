#pragma once

// Zones of a frame by which a note or the settings preview is resized: the sum of a horizontal
// part (8 left, 2 right) and a vertical part (1 top, 4 bottom), each 9 pixels deep.
inline constexpr int kZoneNone = 0;
inline constexpr int kZoneTop = 1;
inline constexpr int kZoneRight = 2;
inline constexpr int kZoneBottom = 4;
inline constexpr int kZoneLeft = 8;
inline constexpr int kFrameZoneDepth = 9;

// Zone of point (x, y) in a w x h area: one of 0, 1, 2, 3, 4, 6, 8, 9, 12. Left wins over right
// and top over bottom when an area is narrower or lower than twice the depth.
int FrameZone(int x, int y, int width, int height);

constexpr bool HasLeft(int zone) {
    return (zone & kZoneLeft) != 0;
}
constexpr bool HasRight(int zone) {
    return (zone & kZoneRight) != 0;
}
constexpr bool HasTop(int zone) {
    return (zone & kZoneTop) != 0;
}
constexpr bool HasBottom(int zone) {
    return (zone & kZoneBottom) != 0;
}

// Distance of the point from the vertical (horizontal) edge it lies near, 0 when near neither.
int EdgeX(int x, int width);
int EdgeY(int y, int height);

enum class FrameCursor { Default, SizeNS, SizeWE, SizeNESW, SizeNWSE };

// The sizing cursor shown over a zone.
FrameCursor CursorForZone(int zone);
