/*
 * Builds a complete water ball in code and registers the builder under a name, so that the
 * template registry can fill a new root object with it. The root carries the mesh, the collider
 * and the view; its children are the droplets, the explosion and the caption. Parts are made
 * before the components that use them, and the view comes last because it is handed references to
 * nearly all of them. Materials, settings and the explosion's controller carry the look and
 * timing.
 */
#include "home/water_ball/water_ball_template.h"

#include "core/container/di_container.h"
#include "home/water_ball/water_ball_explosion.h"
#include "home/water_ball/water_ball_renderer.h"
#include "home/water_ball/water_ball_text.h"
#include "home/water_ball/water_ball_view.h"
#include "home/water_ball/water_ball_view_settings.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/template_registry.h"
#include "platform/engine/transform.h"
#include "platform/gfx/material.h"
#include "platform/gfx/scene/mesh_filter.h"
#include "platform/gfx/scene/mesh_renderer.h"
#include "platform/gfx/scene/particle_system.h"
#include "platform/gfx/scene/particle_system_renderer.h"
#include "platform/physics2d/box_collider_2d.h"
#include "platform/physics2d/layer_mask.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/text_component.h"
#include "ui/text/zt_text.h"
#include "ui/widgets/particle_system_player.h"
#include "ui/widgets/ui_camera_auto_binder.h"

namespace Mirelo::HomeScene {

namespace {

// Built on the first call and then shared by all balls; being const, it cannot be changed for one
// of them through this pointer.
std::shared_ptr<const Anim::AnimatorController> ExplosionController() {
    static const std::shared_ptr<const Anim::AnimatorController> controller = [] {
        auto clip = std::make_shared<Anim::AnimationClip>("explode");
        // The clip runs a little past its last event, so that InvokeBallDidExplode is reached
        // before the state is left at the clip's end.
        clip->SetLength(WaterBallTemplate::kExplodeEndTime + 0.05f);
        // The names must match the strings that WaterBallExplosion::OnAnimationEvent compares
        // with; a name it does not know is ignored there and the step would be lost.
        clip->AddEvent({WaterBallTemplate::kBurstTime, "PlayParticle", 0});
        clip->AddEvent({WaterBallTemplate::kExplodeEndTime, "InvokeBallDidExplode", 0});
        auto c = std::make_shared<Anim::AnimatorController>("water ball explosion");
        c->AddParameter("explode", Anim::AnimatorControllerParameterType::Trigger);
        auto& base = c->AddLayer("Base Layer");
        base.AddState("idle");
        auto& explode = base.AddState("explode", clip);
        base.defaultState = "idle";
        // The trigger works from whatever state the layer is in and has the name that Explode
        // sets.
        base.AddAnyStateTransition("explode").AddCondition(Anim::AnimatorConditionMode::If, 0,
                                                           "explode");
        auto& back = explode.AddTransition("idle");
        back.hasExitTime = true;
        // Exit time is counted in clip lengths, so 1 means after one full run. The way back to
        // idle has no condition and needs no call.
        back.exitTime = 1;
        return std::shared_ptr<const Anim::AnimatorController>(std::move(c));
    }();
    return controller;
}

UiKit::RectTransform& Rect(Engine::GameObject& go, Engine::Vector2 size = {}) {
    auto& rect = go.AddComponent<UiKit::RectTransform>();
    rect.SetSizeDelta(size);
    return rect;
}

// Makes a text object under parent. The result is a reference only: the component belongs to the
// new object and goes with it.
Engine::Ref<ZtText> Label(Engine::GameObject& parent, const char* name, DIContainer& container,
                          float fontSize) {
    Engine::GameObject& go = Engine::GameObject::Create(name, &parent.transform());
    Rect(go, {100, 20});
    auto& component = go.AddComponent<UiKit::TextComponent>();
    component.SetFontSize(fontSize);
    component.SetAlignment(UiKit::TextAlignment::MiddleCenter);
    // Taps on a ball go to its collider; the caption must not count as UI.
    component.SetRaycastTarget(false);
    auto& text = go.AddComponent<ZtText>(container);
    text.autoSetTextByKey = false;
    return Engine::Ref<ZtText>(&text);
}

Engine::Ref<UiKit::Image> Icon(Engine::GameObject& parent, const char* name) {
    Engine::GameObject& go = Engine::GameObject::Create(name, &parent.transform());
    Rect(go, {10, 10});
    auto& image = go.AddComponent<UiKit::Image>();
    // As with the labels, a tap on the icon has to pass through to the ball's collider.
    image.SetRaycastTarget(false);
    return Engine::Ref<UiKit::Image>(&image);
}

void Build(Engine::GameObject& root, DIContainer& container,
           const std::shared_ptr<const WaterBallViewSettings>& settings) {
    root.SetLayer(Physics2D::Layers::WaterBall);
    // The renderer looks up its mesh filter and mesh renderer on its own object, so both belong on
    // the root and not on a child.
    root.AddComponent<Gfx::MeshFilter>();
    root.AddComponent<Gfx::MeshRenderer>();
    auto& renderer = root.AddComponent<WaterBallRenderer>();
    renderer.ballViewMaterial = Gfx::Material::FromShader("Metaball/Threshold");
    renderer.ballMetaMaterial = Gfx::Material::FromShader("Metaball/Blob");
    renderer.particleMaterial = Gfx::Material::FromShader("Metaball/SoftCircle");
    auto& collider = root.AddComponent<Physics2D::BoxCollider2D>();

    // Droplets: drawn only into the ball's field, never as particles.
    Engine::GameObject& droplets = Engine::GameObject::Create("Droplets", &root.transform());
    auto& system = droplets.AddComponent<Gfx::ParticleSystem>();
    // Matches the size array of the renderer, which would cut off anything beyond it. At 6
    // droplets a second living at most 2 seconds, about 12 are alive at once, well below the limit
    // of 20.
    system.main().maxParticles = WaterBallRenderer::kMaxParticles;
    system.main().playOnAwake = false;
    system.main().startLifetime = Gfx::MinMaxCurve(1.2f, 2.0f);
    system.main().startSpeed = Gfx::MinMaxCurve(0.05f, 0.15f);
    // A single value and not a range, because PrepareParticles reads it as a constant to size the
    // one quad that all droplets share.
    system.main().startSize = 0.12f;
    system.emission().rateOverTime = 6;
    system.shape().shapeType = Gfx::ParticleSystemShapeType::Circle;
    system.shape().radius = 0.05f;
    system.sizeOverLifetime().enabled = true;
    // Shrinks each droplet in a straight line from full size to nothing over its life; at half its
    // life the renderer gets a size share of 0.5.
    system.sizeOverLifetime().size =
        Gfx::MinMaxCurve(1, Engine::AnimationCurve::Linear(0, 1, 1, 0));
    // The system still simulates with its renderer off, and the ball reads the particles from it.
    if (auto* drawn = droplets.GetComponent<Gfx::ParticleSystemRenderer>())
        drawn->SetEnabled(false);

    Engine::GameObject& explosionObject =
        Engine::GameObject::Create("Explosion", &root.transform());
    // Animator and particle player go on the same object as WaterBallExplosion and are added
    // before it, so that its Awake can find them there.
    explosionObject.AddComponent<Anim::Animator>(ExplosionController());
    Engine::GameObject& burstObject =
        Engine::GameObject::Create("Burst", &explosionObject.transform());
    auto& burst = burstObject.AddComponent<Gfx::ParticleSystem>();
    burst.main().loop = false;
    // The burst has to wait for the clip's PlayParticle event and must not start with the object.
    burst.main().playOnAwake = false;
    burst.main().duration = 0.5f;
    burst.main().startLifetime = Gfx::MinMaxCurve(0.3f, 0.5f);
    burst.main().startSpeed = Gfx::MinMaxCurve(1.0f, 2.0f);
    burst.main().startSize = Gfx::MinMaxCurve(0.05f, 0.12f);
    // No steady emission: all 16 particles come at once at time 0, and without looping that
    // happens once for each play.
    burst.emission().rateOverTime = 0;
    burst.emission().SetBursts({Gfx::ParticleSystem::Burst(0, 16)});
    burst.shape().shapeType = Gfx::ParticleSystemShapeType::Circle;
    burst.shape().radius = 0.3f;
    if (auto* drawn = burstObject.GetComponent<Gfx::ParticleSystemRenderer>()) {
        drawn->SetMaterial(Gfx::Material::FromShader("Sprites/Default"));
        // One above the ball's mesh, 17 against 16, so the burst is drawn over the ball. The
        // caption's canvas uses the same order.
        drawn->SetSortingOrder(WaterBallRenderer::kSortingOrder + 1);
    }
    auto& player = explosionObject.AddComponent<ParticleSystemPlayer>();
    player.particleSystems = {Engine::Ref<Gfx::ParticleSystem>(&burst)};
    // The burst is listed a second time here, apart from the list of systems to play, so that it
    // also takes the colour passed to SetColor.
    player.colorParticles = {Engine::Ref<Gfx::ParticleSystem>(&burst)};
    auto& explosion = explosionObject.AddComponent<WaterBallExplosion>(container);

    Engine::GameObject& caption = Engine::GameObject::Create("Caption", &root.transform());
    Rect(caption, {100, 100});
    auto& canvas = caption.AddComponent<UiKit::Canvas>();
    // In world space the caption is placed as a child of the ball and moves with it.
    canvas.SetRenderMode(UiKit::RenderMode::WorldSpace);
    canvas.SetSortingOrder(WaterBallRenderer::kSortingOrder + 1);
    caption.AddComponent<UICameraAutoBinder>();
    auto& text = caption.AddComponent<WaterBallText>(container);
    text.settings = settings;
    Engine::GameObject& rootText = Engine::GameObject::Create("RootText", &caption.transform());
    text.rootText = &Rect(rootText, {100, 100});
    Engine::GameObject& rootTitle = Engine::GameObject::Create("RootTitle", &rootText.transform());
    // The title's 72 and the 20 of the row below it fit together in the 100 units of their parent.
    text.rootTitle = &Rect(rootTitle, {100, 72});
    text.textTitle = Label(rootTitle, "Title", container, 14);
    Engine::GameObject& rootOthers =
        Engine::GameObject::Create("RootOthers", &rootText.transform());
    text.rootOthers = &Rect(rootOthers, {100, 20});
    text.textDueDate = Label(rootOthers, "DueDate", container, 12);
    text.imageNotification = Icon(rootOthers, "NotificationIcon");
    text.textNotification = Label(rootOthers, "Notification", container, 12);
    text.imageSubTasks = Icon(rootOthers, "SubTasksIcon");
    text.textSubTasks = Label(rootOthers, "SubTasks", container, 12);

    auto& view = root.AddComponent<WaterBallView>(container);
    view.settings = settings;
    // The view gets its parts by reference here and does not own them; they live as long as the
    // objects under the root.
    view._waterBallRenderer = &renderer;
    view._particleSystem = &system;
    view._collider = &collider;
    view._ballExplosion = &explosion;
    view._text = &text;
}

}  // namespace

// The builder keeps the bare container pointer, so a container passed in must outlive the
// registration and each ball built from it. Null stands for the process-wide container, which is
// fetched only when a ball is built.
void WaterBallTemplate::Register(DIContainer* container,
                                 std::shared_ptr<const WaterBallViewSettings> settings) {
    // Made once here and captured, so all balls of this registration share the same settings, and
    // the capture keeps them alive.
    if (!settings) settings = std::make_shared<const WaterBallViewSettings>();
    Engine::TemplateRegistry::Register(kName, [container, settings](Engine::GameObject& root) {
        Build(root, container ? *container : DIContainer::instance(), settings);
    });
}

void WaterBallTemplate::Unregister() {
    Engine::TemplateRegistry::Unregister(kName);
}

}  // namespace Mirelo::HomeScene
