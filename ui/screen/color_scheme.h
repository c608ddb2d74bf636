// ColorScheme: the fixed named colours used in code (the themeable palette
// is Colors). Eight bits per channel, all opaque.
#pragma once

#include "platform/engine/math.h"
#include "platform/gfx/texture.h"

namespace Mirelo {

struct ColorScheme {
    using Color32 = Gfx::Color32;

    // Violet, despite the name.
    static constexpr Color32 PRIMARY_BLUE{119, 53, 217, 255};
    static constexpr Color32 PRIMARY_BLUE_DARK{66, 175, 202, 255};
    static constexpr Color32 PRIMARY_BLUE_LIGHT{173, 220, 232, 255};
    static constexpr Color32 SECONDARY_BLUE_70{44, 134, 158, 255};
    static constexpr Color32 SECONDARY_GREEN_70{107, 200, 127, 255};
    static constexpr Color32 SECONDARY_RED_70{242, 106, 97, 255};
    static constexpr Color32 SECONDARY_LINK{47, 134, 228, 255};
    static constexpr Color32 SECONDARY_YELLOW_30{255, 225, 148, 255};
    static constexpr Color32 GRAY_DISABLE{204, 204, 204, 255};
    static constexpr Color32 GRAY_10{242, 242, 242, 255};
    static constexpr Color32 GRAY_20{229, 229, 229, 255};
    static constexpr Color32 GRAY_30{204, 204, 204, 255};
    static constexpr Color32 GRAY_40{179, 179, 179, 255};
    static constexpr Color32 GRAY_50{153, 153, 153, 255};
    static constexpr Color32 GRAY_60{128, 128, 128, 255};
    static constexpr Color32 GRAY_70{102, 102, 102, 255};
    static constexpr Color32 GRAY_80{77, 77, 77, 255};
    static constexpr Color32 GRAY_90{51, 51, 51, 255};
    static constexpr Color32 GRAY_100{26, 26, 26, 255};
    static constexpr Color32 WHITE{255, 255, 255, 255};
    static constexpr Color32 BLACK{0, 0, 0, 255};
    static constexpr Color32 SUNRISE_PRIMARY_DEEP{102, 141, 178, 255};
    static constexpr Color32 SUNRISE_PRIMARY{135, 170, 204, 255};
    static constexpr Color32 SUNRISE_PRIMARY_LIGHT{172, 202, 229, 255};
    static constexpr Color32 SUNRISE_COLLECTION_BG{214, 235, 255, 255};

    // WHITE or BLACK with alpha level x 10 %, level clamped to 0..10.
    static Color32 WHITE_ALPHA(int level);
    static Color32 BLACK_ALPHA(int level);

    // The colour as the engine's float colour (each byte / 255).
    static Engine::Color ToColor(Color32 color);
};

}  // namespace Mirelo
