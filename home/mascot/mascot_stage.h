// MascotStage: builds the mascot's stage on an object of the home screen:
// the view model and view on the object itself with the stage animator, the
// stage ("Stage", moved and hidden by the view) holding the backdrop's and
// the character's parents and a world-space canvas with the up and down
// bubbles, and the full-screen gradient behind it. The home screen calls
// Build once and keeps the parts.
#pragma once

namespace Engine {
class GameObject;
}

namespace Mirelo {
class DIContainer;
}

namespace Mirelo::HomeScene {

class MascotView;
class MascotViewModel;
class OutfitUIViewModel;

struct MascotStage {
    MascotStage() = delete;

    struct Parts {
        MascotViewModel* viewModel = nullptr;
        MascotView* view = nullptr;
    };

    // `outfits` is the outfit screen's view model, which holds the chosen
    // outfit; the container must outlive the objects.
    static Parts Build(Engine::GameObject& root, DIContainer& container,
                       OutfitUIViewModel* outfits);
};

}  // namespace Mirelo::HomeScene
