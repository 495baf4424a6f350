#pragma once

#include "core/color_value.h"

// The two shades behind every three-ring frame. Each channel moves by amount on its own and is
// clamped to 0..255; the top byte of the colour is dropped.
ColorValue LighterShade(ColorValue color, int amount);
ColorValue DarkerShade(ColorValue color, int amount);
