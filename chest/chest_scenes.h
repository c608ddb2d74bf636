// ChestScenes: the "Chest" scene and the object templates of its screens.
// The scene holds a camera that draws over the scene below without clearing
// it (the UI camera of routed screens), and an overlay canvas with the dimmed
// backdrop (ChestCommonUIView with its dim button, canvas group and music
// player). The screens' templates are built in code under the names their
// routers load ("ChestScene/ChestUIView", ...). The development host (or a
// test) registers them before the chest is first opened.
#pragma once

namespace Mirelo {
class DIContainer;
}

namespace Mirelo::ChestScene {

struct ChestScenes {
    ChestScenes() = delete;

    // Sorting order of the chest canvases: above the content scenes'.
    static constexpr int kSortingOrder = 100;
    // Card slots of the reward summary's grid.
    static constexpr int kSummaryCardSlots = 6;
    // The page template of the island select's strip.
    static constexpr const char* kSelectCarouselItemPath = "ChestScene/ChestSelectCarouselItem";

    // The objects take their services from `container` (the process-wide
    // one when null), which must outlive them.
    static void Register(DIContainer* container = nullptr);
    static void Unregister();
};

}  // namespace Mirelo::ChestScene
