#pragma once

#include "core/geometry.h"

// Pulls back a window that lies wholly beyond the left, right, top or bottom edge of the screen.
// A window that overlaps an edge only partly, or touches it exactly, stays where it is.
Rect KeepOnScreen(Rect window, int screenWidth, int screenHeight);
