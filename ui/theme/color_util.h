// ColorUtil: colours to and from packed 32-bit integers in the host's layout
// 0xAARRGGBB (alpha in bits 24-31, red 16-23, green 8-15, blue 0-7), as task
// tag colours and button colours arrive.
#pragma once

#include <cstdint>

#include "platform/engine/math.h"

namespace Mirelo {

struct ColorUtil {
    // Each channel byte / 255.
    static Engine::Color RGBAHexToColor(int32_t hex);
    // Red, green and blue as RGBAHexToColor, alpha 1; bits 24-31 are ignored.
    static Engine::Color RGBHexToColor(int32_t hex);
    // Each channel clamped to 0..1, times 255, rounded to the nearest integer
    // with halves to the even neighbour (NaN counts as 0), packed as
    // 0xAARRGGBB; negative when alpha is 0x80 or more.
    static int32_t ColorToHex(Engine::Color color);
};

}  // namespace Mirelo
