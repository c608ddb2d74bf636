// IslandPopups: builds the Island scene's pop-ups and snapshot share camera
// in code (the introduction, the new-resident cards, the island-complete card
// with its share card, the share viewfinder), each a view and its model on an
// object of its own with a canvas that shows and hides with the view, and
// hands them to the island screen.
#pragma once

namespace Engine {
class Scene;
}

namespace Mirelo {
class DIContainer;
}

namespace Mirelo::IslandScene {

class IslandCompleteUIView;
class IslandIntroduceUIView;
class IslandShareUIView;
class IslandUIView;
class NewInhabitantUIView;

struct IslandPopups {
    IslandPopups() = delete;

    // Canvas order of the pop-ups, above the island screen's.
    static constexpr int kSortingOrder = 20;

    struct Parts {
        IslandIntroduceUIView* introduce = nullptr;
        NewInhabitantUIView* newInhabitant = nullptr;
        IslandCompleteUIView* complete = nullptr;
        IslandShareUIView* share = nullptr;
    };

    // Builds them in `scene` and sets the island screen's fields (before it
    // starts). The island camera, when the screen has one among its
    // children, is the one the share views use.
    static Parts Build(Engine::Scene& scene, IslandUIView& islandUIView, DIContainer& container);
};

}  // namespace Mirelo::IslandScene
