#pragma once

#include <vector>

#include "core/geometry.h"

// Whether the window shares at least one pixel with the screen.
bool Overlaps(const Rect& window, const Rect& screen);

// The screen nearest to the window (the smallest gap between the two rectangles; the first of
// equals, so the primary screen wins a tie when it comes first); -1 for no screens.
int NearestScreen(const Rect& window, const std::vector<Rect>& screens);

// A window that lies wholly outside every screen (a monitor that is gone, or the space below a
// shorter monitor inside the desktop's bounding box) moved onto the nearest screen, its size
// kept, as little as brings it wholly onto that screen; then the keep-on-screen rule on that
// screen. A window on any screen, even partly, stays where it is.
Rect PlaceOnScreens(const Rect& window, const std::vector<Rect>& screens);
