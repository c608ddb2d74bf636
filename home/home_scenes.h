// HomeScenes: the scene builders of this folder, "Home" and "History", each
// a root screen with its scene model on one object, standing on a camera and
// a canvas that show the scene's colour and name; and the water ball's object
// template. The development host (or a test) registers them before the first
// scene switch.
#pragma once

namespace Mirelo {
class DIContainer;
}

namespace Mirelo::HomeScene {

struct HomeScenes {
    HomeScenes() = delete;

    // The scenes' objects take their services from `container` (the
    // process-wide one when null), which must outlive them.
    static void Register(DIContainer* container = nullptr);
    static void Unregister();
};

}  // namespace Mirelo::HomeScene
