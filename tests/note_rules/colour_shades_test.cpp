/*
 * Checks that LighterShade adds the amount to red, green and blue and DarkerShade subtracts it,
 * with each channel stopping at 255 or 0 and never carrying into its neighbour.
 */
#include "note_rules/colour_shades.h"

#include <gtest/gtest.h>

namespace {

struct ShadeCase {
    ColorValue color;
    int amount;
    ColorValue lighter;
    ColorValue darker;
};

TEST(ColourShades, ClampEachChannelOnItsOwn) {
    // Red is the lowest byte: 0x8000FF20 has red 0x20, which is 32, so 64 lighter gives 96. In
    // RgbColor(30, 200, 10) by 64, green stops at 255 going up while red and blue stop at 0 going
    // down.
    const ShadeCase cases[] = {
        {kDefaultNoteColor, 64, RgbColor(255, 255, 192), RgbColor(191, 191, 64)},
        {kDefaultNoteColor, 43, RgbColor(255, 255, 171), RgbColor(212, 212, 85)},
        {kDefaultNoteColor, 22, RgbColor(255, 255, 150), RgbColor(233, 233, 106)},
        {RgbColor(0, 0, 128), 64, RgbColor(64, 64, 192), RgbColor(0, 0, 64)},
        {RgbColor(255, 255, 255), 64, RgbColor(255, 255, 255), RgbColor(191, 191, 191)},
        {RgbColor(0, 0, 0), 64, RgbColor(64, 64, 64), RgbColor(0, 0, 0)},
        {RgbColor(192, 192, 192), 43, RgbColor(235, 235, 235), RgbColor(149, 149, 149)},
        {RgbColor(30, 200, 10), 64, RgbColor(94, 255, 74), RgbColor(0, 136, 0)},
        // A system colour or palette reference is shaded by its low 24 bits alone.
        {0x8000FF20, 64, RgbColor(96, 255, 64), RgbColor(0, 191, 0)},
        {0xFF0080FF, 0, RgbColor(255, 128, 0), RgbColor(255, 128, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LighterShade(c.color, c.amount), c.lighter) << c.color << " by " << c.amount;
        EXPECT_EQ(DarkerShade(c.color, c.amount), c.darker) << c.color << " by " << c.amount;
    }
}

}  // namespace
