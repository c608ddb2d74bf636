/*
 * Registers the "Island" scene with the engine's scene registry and assembles its object tree when
 * the registry runs the builder. The builder makes a root object for the view and its model and a
 * second object for the world, and has the shared dressing add the common parts. It then adapts
 * those parts to a scene whose world shows behind the interface. Screens, popups, the island
 * selector and the HUD's switch button come last, because they are attached to the view, world and
 * HUD made before them.
 */
#include "island/island_scenes.h"

#include "core/container/di_container.h"
#include "island/screens/island_popups.h"
#include "island/screens/island_screens.h"
#include "island/screens/island_select_ui_view.h"
#include "island/screens/island_select_ui_view_builder.h"
#include "island/screens/island_switch_button_builder.h"
#include "island/screens/island_ui_view.h"
#include "island/screens/island_ui_view_animator_delegate.h"
#include "island/story/story_nodes.h"
#include "island/world/buildings_controller.h"
#include "island/world/inhabitants_controller.h"
#include "island/world/island_camera_controller.h"
#include "island/world/island_template.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_registry.h"
#include "platform/gfx/scene/camera.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/text_component.h"
#include "ui/scenes/scene_dressing.h"
#include "ui/states/default_animator_delegate.h"

namespace Mirelo::IslandScene {

namespace {
// Canvas units between the top of the screen and the scene's name.
constexpr float kTitleMargin = 24;
}  // namespace

// Only the container pointer is captured, so a container passed in must live as long as the
// registration. With null, the shared instance is looked up when a scene is built, not here.
void IslandScenes::Register(DIContainer* container) {
    StoryEditor::StoryNodes::Register();
    IslandTemplate::Register(container);
    IslandScreens::RegisterTemplates(container);
    Engine::SceneRegistry::Register("Island", [container](Engine::Scene& scene) {
        DIContainer& c = container ? *container : DIContainer::instance();
        Engine::GameObject& root = scene.CreateGameObject("IslandUIView");
        root.AddComponent<IslandUIViewModel>(c);
        auto& view = root.AddComponent<IslandUIView>();
        Engine::GameObject& world = scene.CreateGameObject("IslandWorld");
        view.buildingsController = &world.AddComponent<BuildingsController>(c);
        view.inhabitantsController = &world.AddComponent<InhabitantsController>();
        // The dressing may leave any of its parts null, so each one is tested before it is used.
        const SceneDressing::Parts parts = SceneDressing::Dress(
            root, SceneDressing::PaletteColor("green", "200", {200, 238, 210, 255}), "Island", c);
        view.uiRoot = parts.uiRoot;
        // The HUD's own delegate: the island shows and hides with the HUD.
        if (parts.uiRoot) {
            Engine::GameObject& hud = parts.uiRoot->gameObject();
            // Removed at once and before the replacement is added, so the HUD does not hold two
            // animator delegates.
            Engine::Object::DestroyImmediate(hud.GetComponent<DefaultAnimatorDelegate>());
            hud.AddComponent<IslandUIViewAnimatorDelegate>().islandUIView = view;
        }
        // The island world is drawn by the main camera under the screen's
        // canvas: a full-screen backdrop would hide it, and the name moves
        // to the top, off the island.
        if (parts.backdrop) parts.backdrop->gameObject().SetActive(false);
        if (parts.title) {
            auto* rect = parts.title->gameObject().GetComponent<UiKit::RectTransform>();
            if (rect) {
                // Both anchors and the pivot sit at the top centre, so the offset of -24 puts the
                // title's upper edge 24 canvas units below the top of the screen.
                rect->SetAnchors({0.5f, 1}, {0.5f, 1});
                rect->SetPivot({0.5f, 1});
                rect->SetAnchoredPosition({0, -kTitleMargin});
            }
        }
        if (parts.camera) parts.camera->gameObject().AddComponent<IslandCameraController>(c);
        // Without a HUD the screens are still built, with null in its place.
        IslandScreens::Build(scene, view, world,
                             parts.uiRoot ? &parts.uiRoot->gameObject() : nullptr, c);
        IslandPopups::Build(scene, view, c);
        view.islandSelectUIView = &IslandSelectUIViewBuilder::Build(scene, c);
        // The switch button lives inside the HUD, so without one these three view fields are left
        // unset.
        if (parts.uiRoot) {
            const auto hud = IslandSwitchButtonBuilder::Build(parts.uiRoot->gameObject(), c);
            view.btnSwitchIsland = hud.button;
            view.textIslandName = hud.islandName;
            view.imageLocationTransform = hud.location;
        }
    });
}

void IslandScenes::Unregister() {
    // The scene goes first, so that it can no longer be built once its templates are removed.
    Engine::SceneRegistry::Unregister("Island");
    IslandTemplate::Unregister();
    IslandScreens::UnregisterTemplates();
    IslandSelectUIViewBuilder::UnregisterTemplates();
}

}  // namespace Mirelo::IslandScene
