#include "home/scenes/home_ui_view_builder.h"

#include <string>

#include "core/container/di_container.h"
#include "home/scenes/home_ui_view.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/gfx/scene/particle_system.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/rounded_corners.h"
#include "platform/uikit/text_component.h"

namespace Mirelo::HomeScene {

namespace {

// A rectangle hanging from the top edge of its parent at `anchorX` (0 left,
// 0.5 centre, 1 right), `y` canvas units below it.
UiKit::RectTransform& TopRect(const std::string& name, Engine::Transform* parent, float anchorX,
                              Engine::Vector2 position, Engine::Vector2 size) {
    Engine::GameObject& go = Engine::GameObject::Create<UiKit::RectTransform>(name, parent);
    UiKit::RectTransform& rect = *UiKit::RectTransform::Of(go);
    rect.SetAnchors({anchorX, 1}, {anchorX, 1});
    rect.SetPivot({anchorX, 1});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

UiKit::RectTransform& Child(const std::string& name, Engine::Transform* parent,
                            Engine::Vector2 position, Engine::Vector2 size) {
    Engine::GameObject& go = Engine::GameObject::Create<UiKit::RectTransform>(name, parent);
    UiKit::RectTransform& rect = *UiKit::RectTransform::Of(go);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

UiKit::Image& Picture(UiKit::RectTransform& rect, Engine::Color color, float radius = 0) {
    auto& image = rect.gameObject().AddComponent<UiKit::Image>();
    image.SetColor(color);
    if (radius > 0) rect.gameObject().AddComponent<UiKit::RoundedCorners>().SetRadius(radius);
    return image;
}

ZtText& Label(UiKit::RectTransform& rect, DIContainer& container, float fontSize) {
    auto& text = rect.gameObject().AddComponent<UiKit::TextComponent>();
    text.SetFontSize(fontSize);
    text.SetAlignment(UiKit::TextAlignment::MiddleCenter);
    text.SetRaycastTarget(false);
    auto& zt = rect.gameObject().AddComponent<ZtText>(container);
    zt.autoSetTextByKey = false;
    return zt;
}

ZtButton& Button(const std::string& name, Engine::Transform* parent, float anchorX,
                 Engine::Vector2 position, DIContainer& container) {
    UiKit::RectTransform& rect = TopRect(name, parent, anchorX, position, {40, 40});
    rect.gameObject().AddComponent<UiKit::CanvasGroup>();
    UiKit::Image& background = Picture(rect, {1, 1, 1, 1}, 20);
    UiKit::RectTransform& iconRect = Child("Icon", &rect, {0, 0}, {20, 20});
    UiKit::Image& icon = Picture(iconRect, {1, 1, 1, 1});
    icon.SetRaycastTarget(false);
    auto& button = rect.gameObject().AddComponent<ZtButton>(container);
    button._backgroundImage = &background;
    button._iconImage = &icon;
    return button;
}

UserGemAmount& Counter(const std::string& name, Engine::Transform* parent, float x,
                       DIContainer& container) {
    UiKit::RectTransform& rect =
        TopRect(name, parent, 0.5f, {x, -HomeUIViewBuilder::kTopInset}, {96, 32});
    auto& group = rect.gameObject().AddComponent<UiKit::CanvasGroup>();
    UiKit::Image& background = Picture(rect, {0, 0, 0, 0.4f}, 16);
    UiKit::RectTransform& gemRect = Child("Gem", &rect, {-32, 0}, {20, 20});
    UiKit::Image& gem = Picture(gemRect, {1, 0.85f, 0.3f, 1}, 10);
    UiKit::RectTransform& flyingRect = Child("Receiving Gem", &rect, {-32, 0}, {20, 20});
    UiKit::Image& flying = Picture(flyingRect, {1, 0.85f, 0.3f, 1}, 10);
    flyingRect.gameObject().SetActive(false);
    UiKit::RectTransform& amountRect = Child("Amount", &rect, {12, 0}, {60, 28});
    auto& counter = rect.gameObject().AddComponent<UserGemAmount>();
    counter.canvasGroup = &group;
    counter.imageBackground = &background;
    counter.imageGem = &gem;
    counter.imageGemForReceiving = &flying;
    counter.textGemAmount = &Label(amountRect, container, 16);
    return counter;
}

}  // namespace

void HomeUIViewBuilder::BuildTopBar(HomeUIView& view, Engine::Transform& canvas,
                                    DIContainer& container) {
    Engine::GameObject& barRoot =
        Engine::GameObject::Create<UiKit::RectTransform>("Top Bar", &canvas);
    UiKit::RectTransform& top = *UiKit::RectTransform::Of(barRoot);
    top.SetAnchors({0, 0}, {1, 1});
    top.SetOffsetMin({0, 0});
    top.SetOffsetMax({0, 0});

    view.btnMenu = &Button("Menu Button", &top, 0, {16, -kTopInset}, container);
    view.btnChest = &Button("Chest Button", &top, 1, {-16, -kTopInset}, container);

    UiKit::RectTransform& dateRect = TopRect("Date", &top, 0.5f, {0, -kTopInset}, {160, 40});
    dateRect.gameObject().AddComponent<UiKit::CanvasGroup>();
    view.textDate = &Label(dateRect, container, 16);

    UiKit::RectTransform& barRect = TopRect("Key Bar", &top, 0.5f, {0, -kTopInset - 8}, {160, 24});
    auto& barGroup = barRect.gameObject().AddComponent<UiKit::CanvasGroup>();
    UiKit::Image& barBackground = Picture(barRect, {0.9f, 0.9f, 0.9f, 1}, 12);
    UiKit::RectTransform& fillRect = Child("Fill", &barRect, {0, 0}, {160, 24});
    fillRect.SetAnchors({0, 0}, {0, 1});
    fillRect.SetPivot({0, 0.5f});
    UiKit::Image& fill = Picture(fillRect, {0.3f, 0.6f, 1, 1}, 12);
    UiKit::RectTransform& countRect = Child("Count", &barRect, {0, 0}, {160, 24});
    auto& bar = barRect.gameObject().AddComponent<NonClipProgressbar>(container);
    bar.canvasGroup = &barGroup;
    bar.imageBackground = &barBackground;
    bar.imagePercentage = &fill;
    bar.textPercentage = &Label(countRect, container, 14);
    view.progressbarKey = &bar;

    UiKit::RectTransform& toastRect =
        TopRect("New Key Toast", &top, 0.5f, {0, -kTopInset - 40}, {80, 32});
    auto& toastGroup = toastRect.gameObject().AddComponent<UiKit::CanvasGroup>();
    toastGroup.SetAlpha(0);
    UiKit::RectTransform& keyRect = Child("Key", &toastRect, {-20, 0}, {20, 20});
    auto& toast = toastRect.gameObject().AddComponent<NewKeyToast>();
    toast.imageKey = &Picture(keyRect, {0, 0, 0, 0.6f});
    UiKit::RectTransform& keyCountRect = Child("Count", &toastRect, {14, 0}, {44, 28});
    toast.textKeyCount = &Label(keyCountRect, container, 16);
    view.toastNewKey = &toast;

    view.userGemAmount = &Counter("Gem Amount", &top, -52, container);
    view.userCharityEnergyAmount = &Counter("Charity Energy Amount", &top, 52, container);

    // The energy particles fly in the world, in front of the board.
    Engine::Transform* sceneRoot =
        view.transform().parent() ? view.transform().parent() : &view.transform();
    Engine::GameObject& particlesObject =
        Engine::GameObject::Create("Explosion Particles", sceneRoot);
    auto& particles = particlesObject.AddComponent<Gfx::ParticleSystem>();
    particles.main().playOnAwake = false;
    particles.main().loop = false;
    particles.main().startSpeed = Gfx::MinMaxCurve(1, 3);
    particles.main().startSize = 0.2f;
    particles.main().startColor = Engine::Color{0.5f, 0.8f, 1, 1};
    particles.main().simulationSpace = Gfx::ParticleSystemSimulationSpace::World;
    particles.emission().enabled = false;
    particles.shape().shapeType = Gfx::ParticleSystemShapeType::Circle;
    particles.shape().radius = 0.2f;
    auto& controller = particlesObject.AddComponent<HomeUIViewExplosionParticleController>();
    controller.explodeParticle = &particles;
    view.explosionParticleController = &controller;
}

}  // namespace Mirelo::HomeScene
