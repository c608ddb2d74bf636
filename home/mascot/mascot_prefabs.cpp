/*
 * Builds the mascot's and its themes' objects in code. Animator controllers are put together as
 * JSON and parsed by AnimatorController; sprites come from one shared sheet. Register stores a
 * build function per outfit id under a name derived from the id, and instantiating that name later
 * adds renderer, animator and behaviour and connects them. State numbers in the JSON have to agree
 * with the enums of Mascot and MascotAnimationState, as nothing else ties them together.
 */
#include "home/mascot/mascot_prefabs.h"

#include <nlohmann/json.hpp>

#include "home/mascot/mascot.h"
#include "home/mascot/mascot_theme.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/assets/catalog.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/template_registry.h"
#include "platform/gfx/scene/asset_loaders.h"
#include "platform/gfx/scene/sprite_renderer.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite_sheet.h"
#include "platform/physics2d/box_collider_2d.h"

namespace Mirelo::HomeScene {

namespace {

using Json = nlohmann::ordered_json;

// One axis, with keys written as [time, value]: from 0 to 1 in 0.5 seconds gives [0, 0] and [0.5,
// 1].
Json ScaleCurve(const std::string& path, const char* axis, float from, float to, float seconds) {
    return {{"path", path},
            {"property", std::string("localScale.") + axis},
            {"linear", true},
            {"keys", Json::array({Json::array({0, from}), Json::array({seconds, to})})}};
}

// Scales evenly by giving x, y and z the same curve. A completedState of 0 or more adds an event
// at the clip's last moment carrying that number; -1 leaves the clip silent.
Json ScaleClip(const std::string& name, const std::string& path, float from, float to,
               float seconds, int completedState) {
    Json curves = Json::array();
    for (const char* axis : {"x", "y", "z"})
        curves.push_back(ScaleCurve(path, axis, from, to, seconds));
    // nlohmann reads a brace list of pairs that each start with a string as an object, so lists
    // are spelled out with Json::array to stay arrays.
    Json clip = {{"name", name}, {"wrapMode", "Once"}, {"length", seconds}, {"curves", curves}};
    if (completedState >= 0)
        clip["events"] = Json::array({{{"time", seconds},
                                       {"functionName", "OnAnimationCompleted"},
                                       {"intParameter", completedState}}});
    return clip;
}

// For a trigger the mode is "If" and the threshold is passed as 0; integers use "Equals" with the
// state's number.
Json Condition(const char* parameter, const char* mode, int threshold) {
    return {{"parameter", parameter}, {"mode", mode}, {"threshold", threshold}};
}

// invisible / show / hide on one int parameter.
Json ShowLayer(const std::string& layer, const std::string& path, const char* parameter) {
    // The invisible clip goes from 0 to 0 and so holds the object at no size, without reporting an
    // end. Show and hide report 1 and 2, the values of MascotAnimationState::Show and Hide.
    Json states = Json::array({
        {{"name", "invisible"}, {"motion", ScaleClip("invisible", path, 0, 0, 0.01f, -1)}},
        {{"name", "show"},
         {"motion", ScaleClip("show", path, 0, 1, MascotPrefabs::kShowSeconds, 1)}},
        {{"name", "hide"},
         {"motion", ScaleClip("hide", path, 1, 0, MascotPrefabs::kHideSeconds, 2)}},
    });
    Json any = Json::array();
    // The position in this list is the parameter's value: 0, 1 and 2, in the order of
    // MascotAnimationState. Self-transitions are not asked for as in MascotController, because
    // this condition stays true for as long as the integer keeps its value.
    const char* names[] = {"invisible", "show", "hide"};
    for (int state = 0; state < 3; ++state)
        any.push_back({{"to", names[state]},
                       {"conditions", Json::array({Condition(parameter, "Equals", state)})}});
    return {{"name", layer},
            {"weight", 1},
            {"defaultState", "invisible"},
            {"states", states},
            {"anyStateTransitions", any}};
}

std::shared_ptr<const Anim::AnimatorController> Build(const Json& json) {
    return std::make_shared<const Anim::AnimatorController>(Anim::AnimatorController::FromJson(json));
}

// Rises to `height` at half time and comes back down: the click clip, 0.3 seconds and 0.2 high,
// peaks at 0.15 seconds. A height of 0 keeps the object still.
Json BounceClip(const std::string& name, float seconds, float height, int completedState) {
    Json clip = {{"name", name},
                 {"wrapMode", "Once"},
                 {"length", seconds},
                 {"curves", Json::array({{{"path", ""},
                                          {"property", "localPosition.y"},
                                          {"keys", Json::array({Json::array({0, 0}),
                                                                Json::array({seconds / 2, height}),
                                                                Json::array({seconds, 0})})}}})}};
    if (completedState >= 0)
        clip["events"] = Json::array({{{"time", seconds},
                                       {"functionName", "OnAnimationCompleted"},
                                       {"intParameter", completedState}}});
    return clip;
}

std::shared_ptr<Gfx::Sprite> LoadGeneralSprite(const std::string& name) {
    // One sheet for all the templates' sprites, loaded again once its
    // catalog has gone (a new runtime). Main thread.
    // Never destroyed: it may outlive the catalog it came from.
    static auto* sheetHandle = new Assets::AssetHandle<Gfx::SpriteSheet>();
    try {
        // An empty result means never loaded, failed or gone, so a failed load is tried again on
        // the next call.
        if (!sheetHandle->Result()) {
            *sheetHandle = Assets::LoadAssetAsync<Gfx::SpriteSheet>("general_ui");
            // Blocks until the sheet is there, because the template being built needs its sprite
            // right away.
            sheetHandle->WaitForCompletion();
        }
        Assets::AssetRef<Gfx::SpriteSheet> sheet = sheetHandle->Result();
        std::shared_ptr<Gfx::Sprite> sprite = sheet ? sheet->Find(name) : nullptr;
        if (!sprite) Engine::Log::Warning("[MascotPrefabs] no sprite " + name);
        return sprite;
    } catch (...) {
        // A failed load is logged and becomes null, the same answer as for an unknown name, so
        // building a template goes on without a picture.
        Engine::Log::Exception(std::current_exception(), "[MascotPrefabs] no sprite " + name);
        return nullptr;
    }
}

}  // namespace

std::shared_ptr<Gfx::Sprite> MascotPrefabs::GeneralSprite(const std::string& name) {
    // Repeated from Register so that a sprite can be asked for before the templates are
    // registered.
    Gfx::RegisterAssetLoaders();
    return LoadGeneralSprite(name);
}

// Register, Unregister and whoever instantiates the template must agree on this name; outfit 3
// gives "HomeScene/Mascot_Outfit_3".
std::string MascotPrefabs::MascotTemplateName(int outfitId) {
    return "HomeScene/Mascot_Outfit_" + std::to_string(outfitId);
}

std::string MascotPrefabs::ThemeTemplateName(int outfitId) {
    return "HomeScene/MascotTheme_Outfit_" + std::to_string(outfitId);
}

// Makes a new controller per call, since the path is written into its curves.
std::shared_ptr<const Anim::AnimatorController> MascotPrefabs::StageController(
    const std::string& path) {
    return Build({{"name", "mascot_stage"},
                  {"parameters", Json::array({{{"name", "state"}, {"type", "Int"}}})},
                  {"layers", Json::array({ShowLayer("Base Layer", path, "state")})}});
}

std::shared_ptr<const Anim::AnimatorController> MascotPrefabs::MascotController() {
    // Built on first use and then shared by all mascots, which is possible because it is const and
    // depends on no outfit.
    static const std::shared_ptr<const Anim::AnimatorController> controller = [] {
        // Click and speak report 2 and 3, their AnimationState values, which ends the stream
        // SetAnimationState gave out. The idles report nothing and are left when another animation
        // is asked for.
        Json states = Json::array({
            {{"name", "idle1"}, {"motion", BounceClip("idle1", 1.0f, 0.0f, -1)}},
            {{"name", "idle2"}, {"motion", BounceClip("idle2", 0.8f, 0.05f, -1)}},
            {{"name", "click"}, {"motion", BounceClip("click", 0.3f, 0.2f, 2)}},
            {{"name", "speak"}, {"motion", BounceClip("speak", 0.5f, 0.1f, 3)}},
        });
        Json any = Json::array();
        // Same order as Mascot::AnimationState, whose value is sent as "state".
        const char* names[] = {"idle1", "idle2", "click", "speak"};
        // Needs the trigger and the matching number together. The trigger makes one request one
        // transition, and canTransitionToSelf lets a second click start the click animation over.
        for (int state = 0; state < 4; ++state)
            any.push_back({{"to", names[state]},
                           {"canTransitionToSelf", true},
                           {"conditions", Json::array({Condition("change", "If", 0),
                                                       Condition("state", "Equals", state)})}});
        Json base = {{"name", "Base Layer"},
                     {"weight", 1},
                     {"defaultState", "idle1"},
                     {"states", states},
                     {"anyStateTransitions", any}};
        // Two layers with separate parameters: the base moves the height and the Show layer the
        // scale, so the character can grow in while it plays an animation.
        return Build({{"name", "mascot"},
                      {"parameters", Json::array({{{"name", "state"}, {"type", "Int"}},
                                                  {{"name", "change"}, {"type", "Trigger"}},
                                                  {{"name", "showState"}, {"type", "Int"}}})},
                      {"layers", Json::array({base, ShowLayer("Show", "", "showState")})}});
    }();
    return controller;
}

void MascotPrefabs::Register(const std::vector<int>& outfitIds) {
    Gfx::RegisterAssetLoaders();
    for (int id : outfitIds) {
        // The function runs at instantiation, after this loop has ended, so the id is captured by
        // value.
        Engine::TemplateRegistry::Register(MascotTemplateName(id), [id](Engine::GameObject& root) {
            auto& renderer = root.AddComponent<Gfx::SpriteRenderer>();
            renderer.SetSprite(LoadGeneralSprite("mascot_outfit_" + std::to_string(id) + "_body"));
            Engine::Vector2 size{1.2f, 1.2f};
            if (const auto& sprite = renderer.sprite()) {
                // The touch area follows the sprite's bounds, centre included, since those bounds
                // need not be centred on the object. Without a sprite the fixed 1.2 by 1.2 box
                // keeps the mascot touchable.
                const Engine::Rect r = sprite->localBounds();
                root.AddComponent<Physics2D::BoxCollider2D>(Engine::Vector2{r.width, r.height},
                                                            r.center());
            } else {
                root.AddComponent<Physics2D::BoxCollider2D>(size);
            }
            auto& animator = root.AddComponent<Anim::Animator>(MascotController());
            auto& mascot = root.AddComponent<Mascot>();
            mascot._animator = &animator;
            // The numbers bound the wait before the animation, upper end excluded: Idle1 comes
            // after 4 to 7 seconds, Idle2 after 5 to 9.
            mascot.idleStateSettings = {{Mascot::AnimationState::Idle1, 4, 8},
                                        {Mascot::AnimationState::Idle2, 5, 10}};
        });
        Engine::TemplateRegistry::Register(ThemeTemplateName(id), [id](Engine::GameObject& root) {
            auto& renderer = root.AddComponent<Gfx::SpriteRenderer>();
            renderer.SetSprite(LoadGeneralSprite("mascot_theme_" + std::to_string(id) + "_background"));
            // The empty path is the one the mascot's own clips use too: renderer and animator
            // share the root, with no child to name.
            auto& animator = root.AddComponent<Anim::Animator>(StageController(""));
            auto& theme = root.AddComponent<MascotTheme>();
            theme._background = &renderer;
            theme.animator = &animator;
        });
    }
}

// Removes the names of the ids it is given, so a Register with its own list needs the same list
// here.
void MascotPrefabs::Unregister(const std::vector<int>& outfitIds) {
    for (int id : outfitIds) {
        Engine::TemplateRegistry::Unregister(MascotTemplateName(id));
        Engine::TemplateRegistry::Unregister(ThemeTemplateName(id));
    }
}

}  // namespace Mirelo::HomeScene
