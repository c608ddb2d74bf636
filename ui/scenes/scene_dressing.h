// SceneDressing: what every content scene's root screen stands on: a main
// camera that clears to the scene's colour, and the screen's canvas, which is
// also its uiRoot (fade animator and default delegate, so the canvas's object
// shows and hides with Open and Close), holding a full-screen backdrop of the
// scene's colour and the scene's title (a ZtText showing the name as it is)
// in the middle.
#pragma once

#include <string_view>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/gfx/texture.h"

namespace Gfx {
class Camera;
}
namespace UiKit {
class Canvas;
class Image;
class TextComponent;
}  // namespace UiKit

namespace Mirelo {

class DIContainer;
class UIComponent;

struct SceneDressing {
    SceneDressing() = delete;

    // World units the camera sits behind the scene.
    static constexpr float kCameraZ = -10;
    // Dark on the scenes' light colours.
    static constexpr Engine::Color kTitleColor{0.12f, 0.18f, 0.30f, 1};

    struct Parts {
        Gfx::Camera* camera = nullptr;
        UiKit::Canvas* canvas = nullptr;
        UIComponent* uiRoot = nullptr;
        UiKit::Image* backdrop = nullptr;
        UiKit::TextComponent* title = nullptr;
    };

    // Builds the parts under `root`. The canvas starts open.
    static Parts Dress(Engine::GameObject& root, Gfx::Color32 background, std::string_view title,
                       DIContainer& container);

    // The palette's colour, or `fallback` when no palette is installed.
    static Gfx::Color32 PaletteColor(std::string_view colorType, std::string_view colorOption,
                                     Gfx::Color32 fallback);
};

}  // namespace Mirelo
