#include "ui/screen/color_scheme.h"

#include <algorithm>
#include <cmath>

namespace Mirelo {

namespace {

// Single precision throughout, then to the nearest byte with halves to even,
// as a float colour becomes eight bits: level 3 gives 76, level 7 gives 178.
uint8_t AlphaByte(int level) {
    const float fraction = std::clamp(static_cast<float>(level) * 0.1f, 0.0f, 1.0f);
    const float scaled = fraction * 255.0f;
    return static_cast<uint8_t>(std::nearbyint(scaled));
}

}  // namespace

ColorScheme::Color32 ColorScheme::WHITE_ALPHA(int level) {
    Color32 color = WHITE;
    color.a = AlphaByte(level);
    return color;
}

ColorScheme::Color32 ColorScheme::BLACK_ALPHA(int level) {
    Color32 color = BLACK;
    color.a = AlphaByte(level);
    return color;
}

Engine::Color ColorScheme::ToColor(Color32 color) {
    return Engine::Color(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}

}  // namespace Mirelo
