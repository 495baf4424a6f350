/*
 * Shades a colour by shifting red, green and blue equally, saturating each channel.
 */
#include "note_rules/colour_shades.h"

#include <algorithm>

namespace {

int Clamped(long long channel) {
    return static_cast<int>(std::clamp(channel, 0LL, 255LL));
}

}  // namespace

ColorValue LighterShade(ColorValue color, int amount) {
    // Widened before the sum, so an amount near the int limits cannot overflow ahead of the clamp.
    const long long a = amount;
    return RgbColor(Clamped(RedOf(color) + a), Clamped(GreenOf(color) + a),
                    Clamped(BlueOf(color) + a));
}

ColorValue DarkerShade(ColorValue color, int amount) {
    const long long a = amount;
    // A negative amount lightens: 250 less -10 is 260, clamped to 255.
    return RgbColor(Clamped(RedOf(color) - a), Clamped(GreenOf(color) - a),
                    Clamped(BlueOf(color) - a));
}
