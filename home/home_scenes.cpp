/*
 * Turns scene names into live objects: Register stores one build function per scene with the
 * engine's registry, and the engine runs it later on a fresh scene. Home goes through BuildRoot,
 * which puts model and view on one root object, dresses it with camera, canvas and title, and then
 * fills in the top bar and content. History is handed to its own builder. Register and Unregister
 * are a pair around the scenes' use.
 */
#include "home/home_scenes.h"

#include <type_traits>

#include "core/container/di_container.h"
#include "home/board/water_ball_board_template.h"
#include "home/history/history_scene_builder.h"
#include "home/mascot/mascot_prefabs.h"
#include "home/outfit/outfit_screen.h"
#include "home/scenes/home_ui_view.h"
#include "home/scenes/home_ui_view_builder.h"
#include "home/water_ball/water_ball_template.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_registry.h"
#include "platform/uikit/canvas.h"
#include "ui/scenes/scene_dressing.h"
#include "ui/screen/mirelo_camera.h"

namespace Mirelo::HomeScene {

namespace {

// View and Model are chosen by the caller; a view other than HomeUIView would get the dressed root
// and nothing more.
template <class View, class Model>
void BuildRoot(Engine::Scene& scene, DIContainer* container, const char* name,
               Gfx::Color32 background) {
    // A null container is resolved here, while the scene is being built, so registering alone does
    // not touch the process-wide one.
    DIContainer& c = container ? *container : DIContainer::instance();
    Engine::GameObject& root = scene.CreateGameObject(std::string(name) + "UIView");
    // The model has to be on the root before BuildContent, which dereferences
    // GetComponent<Model>() below without a check.
    root.AddComponent<Model>(c);
    View& view = root.AddComponent<View>();
    const SceneDressing::Parts parts = SceneDressing::Dress(root, background, name, c);
    view.uiRoot = parts.uiRoot;
    if constexpr (std::is_same_v<View, HomeUIView>) {
        // The board and the mascot stand in the world: no backdrop or title
        // over them, and the camera gives the screen metrics its size first.
        parts.backdrop->gameObject().SetActive(false);
        parts.title->gameObject().SetActive(false);
        parts.camera->gameObject().AddComponent<MireloCamera>(c);
        HomeUIViewBuilder::BuildTopBar(view, parts.canvas->transform(), c);
        HomeUIViewBuilder::BuildContent(view, *root.GetComponent<Model>(), root, *parts.camera, c);
    }
}

}  // namespace

void HomeScenes::Register(DIContainer* container) {
    WaterBallTemplate::Register(container);
    MascotPrefabs::Register();
    OutfitScreen::RegisterCellTemplate(container);
    // The pointer is captured by value because the function runs long after Register has returned.
    Engine::SceneRegistry::Register("Home", [container](Engine::Scene& scene) {
        BuildRoot<HomeUIView, HomeUIViewModel>(
            scene, container, "Home",
            SceneDressing::PaletteColor("primary_blue", "100", {214, 236, 255, 255}));
    });
    HistoryScene::HistorySceneBuilder::RegisterTemplates(container);
    Engine::SceneRegistry::Register("History", [container](Engine::Scene& scene) {
        HistoryScene::HistorySceneBuilder::Build(
            scene, container ? *container : DIContainer::instance(),
            SceneDressing::PaletteColor("secondary_yellow", "100", {255, 244, 214, 255}));
    });
}

void HomeScenes::Unregister() {
    WaterBallBoardTemplate::UnregisterTemplates();
    MascotPrefabs::Unregister();
    OutfitScreen::UnregisterCellTemplate();
    Engine::SceneRegistry::Unregister("Home");
    Engine::SceneRegistry::Unregister("History");
    HistoryScene::HistorySceneBuilder::UnregisterTemplates();
}

}  // namespace Mirelo::HomeScene
