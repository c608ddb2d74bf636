// IslandScreens: builds the Island scene's own screens in code and hands them
// to the island screen before it starts: the story dialogue with the stories
// controller that plays the island's stories through it, the collection with
// its list templates and its building and inhabitant pages, the resident
// diary with its list templates, the weekly review with its slot template,
// and on the screen's own canvas its HUD (close, share, gem counter, diary
// and development buttons) with the sync indicator, the reconnect button and
// the sync texts.
#pragma once

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Mirelo {
class DIContainer;
}

namespace Mirelo::IslandScene {

class CollectionUIView;
class DiaryUIView;
class DialogueUIView;
class IslandUIView;
class OfflineTipsAnimator;
class StoriesController;
class WeeklyReviewUIView;

struct IslandScreens {
    IslandScreens() = delete;

    // Canvas order of the full-page screens, above the island screen's and
    // under the pop-ups'.
    static constexpr int kSortingOrder = 5;

    struct Parts {
        DialogueUIView* dialogue = nullptr;
        StoriesController* stories = nullptr;
        CollectionUIView* collection = nullptr;
        DiaryUIView* diary = nullptr;
        WeeklyReviewUIView* weeklyReview = nullptr;
        OfflineTipsAnimator* offlineTips = nullptr;
    };

    // Builds them in `scene` and sets the island screen's fields. `world` is
    // the object of the island's buildings controller; the island camera,
    // when the screen has one among its children, is the one the pages move.
    // `hud` is the screen's canvas, where the HUD goes.
    static Parts Build(Engine::Scene& scene, IslandUIView& islandUIView, Engine::GameObject& world,
                       Engine::GameObject* hud, DIContainer& container);

    // The list and slot templates the screens place; registered with the
    // scene, removed with it.
    static void RegisterTemplates(DIContainer* container);
    static void UnregisterTemplates();
};

}  // namespace Mirelo::IslandScene
