/*
 * Packs colours into 32-bit integers and unpacks them through unsigned values, so an alpha of 0x80
 * or more, which sets the sign bit, is shifted as plain bits.
 */
#include "ui/theme/color_util.h"

#include <bit>
#include <cmath>

namespace Mirelo {

namespace {

uint32_t ChannelByte(float channel) {
    if (std::isnan(channel)) return 0;
    const float scaled = Engine::Mathf::Clamp01(channel) * 255.0f;
    const float lower = std::floor(scaled);
    const float fraction = scaled - lower;
    float rounded = lower;
    // The cast below truncates, so the rounding is decided here: 126.5 has an even floor and stays
    // 126, while 127.5 has an odd one and becomes 128.
    if (fraction > 0.5f || (fraction == 0.5f && std::fmod(lower, 2.0f) != 0.0f))
        rounded = lower + 1.0f;
    return static_cast<uint32_t>(rounded);
}

}  // namespace

Engine::Color ColorUtil::RGBAHexToColor(int32_t hex) {
    return Engine::Color::FromArgb(std::bit_cast<uint32_t>(hex));
}

Engine::Color ColorUtil::RGBHexToColor(int32_t hex) {
    return RGBAHexToColor(hex).WithAlpha(1.0f);
}

int32_t ColorUtil::ColorToHex(Engine::Color color) {
    const uint32_t packed = ChannelByte(color.a) << 24 | ChannelByte(color.r) << 16 |
                            ChannelByte(color.g) << 8 | ChannelByte(color.b);
    return std::bit_cast<int32_t>(packed);
}

}  // namespace Mirelo
