#pragma once

#include "core/geometry.h"

// Pulls back a window that lies wholly beyond the left, right, top or bottom edge of the screen.
// A window that overlaps an edge only partly, or touches it exactly, stays where it is.
Rect KeepOnScreen(Rect window, int screenWidth, int screenHeight);

// The largest width or height a note record holds: a note is never larger than it can be saved.
inline constexpr int kLargestNoteSize = 9999;

// A size from a file or the settings, as a note takes it: below 1 it becomes the drag minimum, and
// it is no larger than a record holds, so a few bytes of a settings value never make a window of
// gigabytes. A note larger than the screen stays so; only its place is pulled onto the screen.
Rect ShownSize(Rect window);

// A size the program chooses (a picture's), fitted to the screen as well (at least the minimum).
Rect ShowableSize(Rect window, int screenWidth, int screenHeight);
