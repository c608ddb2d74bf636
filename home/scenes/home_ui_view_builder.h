// HomeUIViewBuilder: the home screen's objects built in code. The top bar
// under the screen's canvas (menu button top left, chest button top right,
// today's date, the key bar with the new-key toast below it, the gem and
// charity-energy counters) and the energy particles in the world; the
// water-ball board drawn through the scene's camera with its page
// indicators on a world-space row, the mascot's stage and the outfit screen
// (an overlay hidden until pushed). Each part is handed to the view's and
// the view model's fields before they start.
#pragma once

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine
namespace Gfx {
class Camera;
}

namespace Mirelo {
class DIContainer;
}

namespace Mirelo::HomeScene {

class HomeUIView;
class HomeUIViewModel;

struct HomeUIViewBuilder {
    HomeUIViewBuilder() = delete;

    // Canvas units of the bar's top edge below the screen's top.
    static constexpr float kTopInset = 16;

    // Layout points between two page indicators.
    static constexpr float kIndicatorSpacing = 8;

    static void BuildTopBar(HomeUIView& view, Engine::Transform& canvas, DIContainer& container);
    // The board, the mascot and the outfit screen under `root`, the view's
    // object. `camera` draws the balls and must have reported its aspect to
    // the screen metrics (the board reads it when it is made).
    static void BuildContent(HomeUIView& view, HomeUIViewModel& model, Engine::GameObject& root,
                             Gfx::Camera& camera, DIContainer& container);
};

}  // namespace Mirelo::HomeScene
