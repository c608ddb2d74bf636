/*
 * Builds the object tree of island 1 in code each time its registered template is placed. The
 * builder reads the current island and its sprite sheet from the container, so both must be loaded
 * by then; if they are not, it logs an error and leaves the root empty. Level models, skin parts
 * and figures are created inactive, and the building and inhabitant views they are handed to are
 * what later code uses to show them. Sprites are found by names made from content ids, and sorting
 * orders stack them: sea -20, ground -10, building levels 1 to 10, figures 20.
 */
#include "island/world/island_template.h"

#include <memory>
#include <string>
#include <vector>

#include "core/container/di_container.h"
#include "core/island/island_manager.h"
#include "island/screens/island_theme_view.h"
#include "island/world/building_view.h"
#include "island/world/inhabitant.h"
#include "island/world/inhabitant_state_behaviours.h"
#include "island/world/inhabitant_view.h"
#include "island/world/island_screenshot_camera_controller.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/template_registry.h"
#include "platform/engine/transform.h"
#include "platform/gfx/scene/camera.h"
#include "platform/gfx/scene/sprite_renderer.h"
#include "platform/physics2d/box_collider_2d.h"

namespace Mirelo::IslandScene {

namespace {

constexpr const char* kPrefix = "[IslandTemplate :] ";
// Upper bound of the search for level sprites; a building normally ends earlier, at the first
// level without one.
constexpr int kMaxLevels = 10;
constexpr float kSeaScale = 12;
// The picture camera frames the ground and the buildings on it, square.
constexpr float kPictureSize = 4.2f;
constexpr float kPictureCameraZ = -10;
// The point the weekly review centres on: a little above the middle, so the
// page's texts below leave the buildings in view.
constexpr Engine::Vector3 kReviewTop{0, -0.8f, 0};

// Where each building (and each inhabitant) of island 1 stands, in content order.
const Engine::Vector3 kBuildingPlaces[] = {
    {-2.4f, 1.2f}, {2.4f, 1.4f}, {-2.0f, -2.0f}, {2.2f, -1.8f}};
// Matched by position in the island's content list, not by id, so reordering the content moves the
// figures.
const Engine::Vector3 kInhabitantPlaces[] = {{-1.0f, 0.2f}, {1.1f, -0.4f}, {0.2f, -2.6f}};

// Content beyond the table still gets a place, in a row along y = -3.5 that moves one unit right
// per index: index 4 stands at x = 4 - 2 = 2, index 5 at x = 3.
Engine::Vector3 PlaceOf(const Engine::Vector3* places, size_t count, size_t index) {
    if (index < count) return places[index];
    return {static_cast<float>(index) - 2.0f, -3.5f};
}

// Must match the names in the sprite sheet: id 2 at level 3 gives "building_2_level_3". Skin
// sprites add "_skin_" and the skin's id to this.
std::string LevelSprite(int gid, int level) {
    return "building_" + std::to_string(gid) + "_level_" + std::to_string(level);
}

// `name` serves both as the object's name and as the key into the sheet, so renaming an object
// here also changes the picture it looks for.
Engine::GameObject& Sprite(const std::string& name, Engine::Transform& parent, const ZtAtlas& atlas,
                           int order) {
    auto& object = Engine::GameObject::Create(name, &parent);
    auto& renderer = object.AddComponent<Gfx::SpriteRenderer>();
    renderer.SetSprite(atlas.GetSprite(name));
    renderer.SetSortingOrder(order);
    return object;
}

// A figure's states: it rests in "stop", jumps on "Click" and walks from
// "StartWalk" until "EndWalk" or the walk's end.
std::shared_ptr<Anim::AnimatorController> FigureController() {
    using Type = Anim::AnimatorControllerParameterType;
    using Mode = Anim::AnimatorConditionMode;
    // Built on first use and then shared by the animators of all figures, so a change to it
    // reaches every inhabitant.
    static const std::shared_ptr<Anim::AnimatorController> controller = [] {
        auto c = std::make_shared<Anim::AnimatorController>("inhabitant");
        c->AddParameter("Click", Type::Trigger);
        c->AddParameter("StartWalk", Type::Trigger);
        c->AddParameter("EndWalk", Type::Trigger);
        c->AddParameter("BaseState", Type::Int);
        auto& layer = c->AddLayer("Base Layer");
        layer.defaultState = "stop";
        layer.AddState("stop");
        auto& jump = layer.AddState("jump").AddBehaviour<InhabitantClickStateBehaviour>();
        // Has no condition: the jump returns to rest by itself once its exit time is reached.
        jump.AddTransition("stop").hasExitTime = true;
        auto& walk = layer.AddState("walk").AddBehaviour<InhabitantWalkStateBehaviour>();
        // Two separate transitions make either one enough: the trigger cuts the walk short, the
        // exit time below ends it when nothing else does.
        walk.AddTransition("stop").AddCondition(Mode::If, 0, "EndWalk");
        walk.AddTransition("stop").hasExitTime = true;
        // Starting from any state, a tap can break into a walk and a walk can start during a jump.
        // Both lead back only to "stop", so an interrupted walk is not resumed after the jump.
        layer.AddAnyStateTransition("jump").AddCondition(Mode::If, 0, "Click");
        layer.AddAnyStateTransition("walk").AddCondition(Mode::If, 0, "StartWalk");
        return c;
    }();
    return controller;
}

void AddBuilding(Engine::Transform& root, const ZtAtlas& atlas,
                 const std::shared_ptr<Data::BuildingData>& data, Engine::Vector3 place) {
    const int gid = data->id;
    auto& object = Engine::GameObject::Create("Building_" + std::to_string(gid), &root);
    object.transform().SetLocalPosition(place);
    auto& view = object.AddComponent<BuildingView>();
    view.SetBuildingData(data);
    auto& center = Engine::GameObject::Create("Center", &object.transform());
    center.transform().SetLocalPosition({0, 0.6f});
    view.SetCenter(&center.transform());

    // Starts with one empty entry for level 0, the building not yet built, so that `levels[n]` is
    // the model of level n. Two level sprites therefore give three entries.
    std::vector<Engine::Ref<Building>> levels(1);
    // Stops at the first missing sprite, so levels must be numbered without gaps: with sprites for
    // 1, 2 and 4 the building has two levels.
    for (int level = 1; level <= kMaxLevels && atlas.GetSprite(LevelSprite(gid, level)); ++level) {
        auto& modelObject =
            Engine::GameObject::Create("Level_" + std::to_string(level), &object.transform());
        modelObject.SetActive(false);
        auto& model = modelObject.AddComponent<Building>();
        auto& base = Sprite(LevelSprite(gid, level), modelObject.transform(), atlas, level);
        base.AddComponent<BuildingComponent>();
        // Without skins in the content the model gets no slot at all, and its base sprite is its
        // whole picture.
        if (!data->buildingSkins.empty()) {
            BuildingSkin slot;
            // The base sprite doubles as the default skin, the one to fall back on when none of
            // the others is chosen.
            slot.defaultSkin = &base.AddComponent<BuildingSkinComponent>();
            for (const auto& skin : data->buildingSkins) {
                const std::string name =
                    LevelSprite(gid, level) + "_skin_" + std::to_string(skin->id);
                // A skin need not be drawn for every level. One without a sprite here is left out
                // of this level's slot but may still appear in another's.
                if (!atlas.GetSprite(name)) continue;
                auto& part = Sprite(name, modelObject.transform(), atlas, level);
                part.AddComponent<BuildingComponent>();
                auto& component = part.AddComponent<BuildingSkinComponent>();
                component.buildingSkin = skin;
                // Base and skin share the same sorting order, so only one of them should be on;
                // the skins start off and leave the base showing.
                part.SetActive(false);
                slot.skinComponents.emplace_back(&component);
            }
            model.buildingSkinSlots.push_back(std::move(slot));
        }
        levels.emplace_back(&model);
    }
    // Only the entry for level 0 is there, so no sprite was found. The building keeps its view and
    // is merely reported, and the rest of the island is still built.
    if (levels.size() == 1)
        Engine::Log::Warning(std::string(kPrefix) + "no level sprites for building " +
                             std::to_string(gid));
    view.SetBuildingLevels(std::move(levels));
}

void AddInhabitant(Engine::Transform& root, const ZtAtlas& atlas, DIContainer& container,
                   const std::shared_ptr<Data::InhabitantData>& data, Engine::Vector3 place) {
    const int gid = data->id;
    auto& object = Engine::GameObject::Create("Inhabitant_" + std::to_string(gid), &root);
    auto& view = object.AddComponent<InhabitantView>();
    view.SetInhabitantData(data);
    auto& figureObject = Sprite("inhabitant_" + std::to_string(gid), object.transform(), atlas, 20);
    // The place goes to the figure, not to the view above it, which stays at the origin of its
    // parent; for buildings it is the view's own object that is placed.
    figureObject.transform().SetLocalPosition(place);
    // The tappable box is 0.8 wide and 1 high. Raised by half its height, it stands on the
    // figure's position instead of being centred on it.
    figureObject.AddComponent<Physics2D::BoxCollider2D>(Engine::Vector2{0.8f, 1.0f},
                                                        Engine::Vector2{0, 0.5f});
    figureObject.AddComponent<Anim::Animator>(FigureController());
    auto& figure = figureObject.AddComponent<Inhabitant>(container);
    figureObject.SetActive(false);
    view.controllers.emplace_back(&figure);
}

// The island's root view: the camera of the island's picture (off but for
// the picture itself) and the weekly review's point.
void AddPictureCamera(Engine::GameObject& root, BuildingView* building) {
    // The root may already carry its view; reusing it keeps the camera and the review point on a
    // single component.
    IslandThemeView* theme = root.GetComponent<IslandThemeView>();
    if (!theme) theme = &root.AddComponent<IslandThemeView>();
    auto& cameraObject = Engine::GameObject::Create("ScreenshotCamera", &root.transform());
    cameraObject.transform().SetLocalPosition({0, 0, kPictureCameraZ});
    auto& camera = cameraObject.AddComponent<Gfx::Camera>();
    camera.SetMainCamera(false);
    camera.SetOrthographicSize(kPictureSize);
    camera.SetClearFlags(Gfx::ClearFlags::SolidColor);
    camera.SetEnabled(false);
    auto& controller = cameraObject.AddComponent<IslandScreenshotCameraController>();
    controller.targetBuilding = building;
    theme->screenshotCamera = &controller;
    auto& top = Engine::GameObject::Create("TopPos", &root.transform());
    top.transform().SetLocalPosition(kReviewTop);
    theme->topPos = &top.transform();
}

void BuildIsland1(Engine::GameObject& root, DIContainer& container) {
    auto* islands = container.GetObject<IslandManager>();
    IslandManager::IslandRef island = islands->CurrentIsland().Value();
    std::shared_ptr<ZtAtlas> atlas = islands->currentIslandZtAtlas();
    // Checked before anything is created, so a refusal leaves no half-built island. The id matters
    // because the places and the ground and sea names are those of island 1.
    if (!island || island->id != 1 || !atlas) {
        Engine::Log::Error(std::string(kPrefix) +
                           "island 1 and its sheet must be loaded before its template is placed");
        return;
    }
    // The water tile is stretched past the widest view of any screen shape.
    Sprite("island_1_sea", root.transform(), *atlas, -20)
        .transform()
        .SetLocalScale({kSeaScale, kSeaScale, 1});
    Sprite("island_1_ground", root.transform(), *atlas, -10);
    auto& buildings = Engine::GameObject::Create("Buildings", &root.transform());
    for (size_t i = 0; i < island->buildings.size(); ++i)
        AddBuilding(buildings.transform(), *atlas, island->buildings[i],
                    PlaceOf(kBuildingPlaces, std::size(kBuildingPlaces), i));
    auto& inhabitants = Engine::GameObject::Create("Inhabitants", &root.transform());
    for (size_t i = 0; i < island->inhabitants.size(); ++i)
        AddInhabitant(inhabitants.transform(), *atlas, container, island->inhabitants[i],
                      PlaceOf(kInhabitantPlaces, std::size(kInhabitantPlaces), i));
    // Comes last because it looks for the picture's building among those just added; that is the
    // first building view found.
    AddPictureCamera(root, buildings.GetComponentInChildren<BuildingView>());
}

}  // namespace

void IslandTemplate::Register(DIContainer* container) {
    RegisterInhabitantStateBehaviours();
    // The builder keeps the pointer and resolves a null one only when the template is placed, so
    // the process-wide container is looked up then and not at registration.
    Engine::TemplateRegistry::Register(kIsland1, [container](Engine::GameObject& root) {
        BuildIsland1(root, container ? *container : DIContainer::instance());
    });
}

void IslandTemplate::Unregister() {
    Engine::TemplateRegistry::Unregister(kIsland1);
}

}  // namespace Mirelo::IslandScene
