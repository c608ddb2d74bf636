// HomeUIViewBuilder: the home screen's top bar built in code under the
// screen's canvas (menu button top left, chest button top right, today's
// date, the key bar with the new-key toast below it, the gem and
// charity-energy counters) and the energy particles in the world, each
// handed to the view's fields.
#pragma once

namespace Engine {
class Transform;
}

namespace Mirelo {
class DIContainer;
}

namespace Mirelo::HomeScene {

class HomeUIView;

struct HomeUIViewBuilder {
    HomeUIViewBuilder() = delete;

    // Canvas units of the bar's top edge below the screen's top.
    static constexpr float kTopInset = 16;

    static void BuildTopBar(HomeUIView& view, Engine::Transform& canvas, DIContainer& container);
};

}  // namespace Mirelo::HomeScene
