#include "island/island_scenes.h"

#include "core/container/di_container.h"
#include "island/screens/island_ui_view.h"
#include "island/story/story_nodes.h"
#include "island/world/buildings_controller.h"
#include "island/world/inhabitants_controller.h"
#include "island/world/island_template.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_registry.h"
#include "ui/scenes/scene_dressing.h"

namespace Mirelo::IslandScene {

void IslandScenes::Register(DIContainer* container) {
    StoryEditor::StoryNodes::Register();
    IslandTemplate::Register(container);
    Engine::SceneRegistry::Register("Island", [container](Engine::Scene& scene) {
        DIContainer& c = container ? *container : DIContainer::instance();
        Engine::GameObject& root = scene.CreateGameObject("IslandUIView");
        root.AddComponent<IslandUIViewModel>(c);
        auto& view = root.AddComponent<IslandUIView>();
        Engine::GameObject& world = scene.CreateGameObject("IslandWorld");
        view.buildingsController = &world.AddComponent<BuildingsController>(c);
        view.inhabitantsController = &world.AddComponent<InhabitantsController>();
        view.uiRoot = SceneDressing::Dress(
                          root, SceneDressing::PaletteColor("green", "200", {200, 238, 210, 255}),
                          "Island", c)
                          .uiRoot;
    });
}

void IslandScenes::Unregister() {
    Engine::SceneRegistry::Unregister("Island");
    IslandTemplate::Unregister();
}

}  // namespace Mirelo::IslandScene
