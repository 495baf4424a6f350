#pragma once

#include "core/geometry.h"

// Pulls back a window that lies wholly beyond the left, right, top or bottom edge of the screen.
// A window that overlaps an edge only partly, or touches it exactly, stays where it is.
Rect KeepOnScreen(Rect window, int screenWidth, int screenHeight);

// A size from a file or the settings, as a window can show it: seen (below 1 it becomes the drag
// minimum) and no larger than the screen (at least that minimum), so a few bytes of a size field
// never make a window of gigabytes.
Rect ShowableSize(Rect window, int screenWidth, int screenHeight);
