// HomeScenes: the scene builders of this folder, "Home" and "History", each
// a root screen with its scene model on one object, standing on a camera and
// a canvas in the scene's colour. History shows its name; Home holds the
// water-ball board, the mascot and the outfit screen under its top bar. Also
// the water ball's, the mascot's and the outfit cell's object templates. The
// development host (or a test) registers them before the first scene switch.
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
