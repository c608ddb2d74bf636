// IslandSelectUIViewBuilder: builds the island select screen in code for the
// Island scene: the view and its model on an object of their own, a canvas
// that shows and hides with the view (hidden at first), the strip of island
// pictures with its card template and page dots, the name, description and
// lock blocks, the close, enter, price and reconnect buttons, the gem counter
// and the sync indicator. The strip ignores touches that start on the
// buttons, the dots and the counter.
#pragma once

namespace Engine {
class Scene;
}

namespace Mirelo {
class DIContainer;
}

namespace Mirelo::IslandScene {

class IslandSelectUIView;

struct IslandSelectUIViewBuilder {
    IslandSelectUIViewBuilder() = delete;

    static constexpr const char* kCarouselItemTemplate = "island/island_select_carousel_item";
    static constexpr const char* kDotTemplate = "island/island_select_page_dot";
    // Above the island screen's canvas, below the pop-ups'.
    static constexpr int kSortingOrder = 10;

    // The card and dot templates; registering again replaces them.
    static void RegisterTemplates();
    static void UnregisterTemplates();

    // Builds the screen in `scene` (registering the templates first); the
    // caller hands it to the island screen (IslandUIView::islandSelectUIView).
    static IslandSelectUIView& Build(Engine::Scene& scene, DIContainer& container);
};

}  // namespace Mirelo::IslandScene
