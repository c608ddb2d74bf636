/*
 * Checks packing and unpacking against fixed values first and then against each other, since a
 * round trip alone would not notice a channel order that is wrong both ways.
 */
#include "ui/theme/color_util.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Mirelo {
namespace {

// Lets expected values be written as 0xAARRGGBB; 0x80FF0000u is above the int32_t maximum and
// could not stand directly in a Case's braces.
int32_t Packed(uint32_t argb) {
    return std::bit_cast<int32_t>(argb);
}

TEST(ColorUtil, ColorToHexPacksRoundedChannels) {
    struct Case {
        const char* what;
        Engine::Color color;
        int32_t hex;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // White has all 32 bits set, which reads as -1; red with alpha 0 is 0x00FF0000, or 16711680.
    const Case cases[] = {
        {"opaque white", {1, 1, 1, 1}, -1},
        {"red without alpha", {1, 0, 0, 0}, 16711680},
        // 126.5 -> 126, 127.5 -> 128, 2.5 -> 2: halves go to the even neighbour.
        {"halves", {126.5f / 255, 127.5f / 255, 2.5f / 255, 1}, Packed(0xFF7E8002u)},
        {"out of range and NaN", {1.5f, -0.2f, nan, 0.5f}, Packed(0x80FF0000u)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ColorUtil::ColorToHex(c.color), c.hex);
    }
}

TEST(ColorUtil, HexToColorReadsAarrggbb) {
    const int32_t hex = Packed(0x80FF0000u);
    EXPECT_EQ(ColorUtil::RGBAHexToColor(hex), Engine::Color(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(ColorUtil::RGBHexToColor(hex), Engine::Color(1, 0, 0, 1));

    EXPECT_EQ(ColorUtil::RGBAHexToColor(Packed(0x00336699u)),
              Engine::Color(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 0));
}

TEST(ColorUtil, HexSurvivesARoundTrip) {
    // The values include alpha above and below 0x80, and zero; rounding must absorb the float
    // error of dividing by 255 and multiplying back.
    for (uint32_t argb : {0x12345678u, 0xFEDCBA98u, 0x00000000u, 0x7F80017Eu}) {
        SCOPED_TRACE(argb);
        EXPECT_EQ(ColorUtil::ColorToHex(ColorUtil::RGBAHexToColor(Packed(argb))), Packed(argb));
    }
}

}  // namespace
}  // namespace Mirelo
