// MascotViewTheme: the four colours the mascot's stage and its talk bubbles
// take from the host's theme style (default or winter).
#pragma once

#include "platform/gfx/texture.h"

namespace Mirelo::HomeScene {

struct MascotViewTheme {
    Gfx::Color32 BackgroundColor{255, 255, 255, 255};
    Gfx::Color32 MascotThemeBackgroundColor{209, 230, 255, 255};
    Gfx::Color32 DialogChatColor{0, 0, 0, 255};
    Gfx::Color32 DialogDefaultColor{0, 0, 0, 255};

    bool operator==(const MascotViewTheme&) const = default;
};

}  // namespace Mirelo::HomeScene
