/*
 * Assembles the home screen from code. Small helpers make a rectangle, put a picture, label,
 * button or counter on it and return the new part by reference; the two public builders place
 * these parts and store their addresses in the view's and the view model's fields. BuildTopBar
 * fills the screen's canvas and then makes the particle object in the scene. BuildContent depends
 * on its order: the board needs the finished indicator row, and the mascot needs the outfit
 * screen's view model.
 */
#include "home/scenes/home_ui_view_builder.h"

#include <string>

#include "core/container/di_container.h"
#include "home/board/water_ball_board_template.h"
#include "home/board/water_ball_container_view.h"
#include "home/mascot/mascot_stage.h"
#include "home/mascot/mascot_view_model.h"
#include "home/outfit/outfit_screen.h"
#include "home/outfit/outfit_ui_view.h"
#include "home/scenes/home_ui_view.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/gfx/scene/particle_system.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/image.h"
#include "platform/uikit/layout_group.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/rounded_corners.h"
#include "platform/uikit/text_component.h"
#include "ui/screen/screen_aspect_manager.h"
#include "ui/widgets/ui_camera_auto_binder.h"

namespace Mirelo::HomeScene {

namespace {

// A rectangle hanging from the top edge of its parent at `anchorX` (0 left,
// 0.5 centre, 1 right), `y` canvas units below it.
UiKit::RectTransform& TopRect(const std::string& name, Engine::Transform* parent, float anchorX,
                              Engine::Vector2 position, Engine::Vector2 size) {
    Engine::GameObject& go = Engine::GameObject::Create<UiKit::RectTransform>(name, parent);
    UiKit::RectTransform& rect = *UiKit::RectTransform::Of(go);
    rect.SetAnchors({anchorX, 1}, {anchorX, 1});
    // The pivot equals the anchor, so a position is the gap between matching edges. With anchor 0
    // and {16, -16} the rectangle's top-left corner lies 16 units right of and 16 below the
    // parent's; with anchor 1 a negative x moves it in from the right. A positive y would push it
    // above the screen.
    rect.SetPivot({anchorX, 1});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

// Leaves the anchors and the pivot at their defaults, unlike TopRect, so it suits parts laid out
// inside a widget rather than against the screen's edge. A caller that needs other anchors sets
// them afterwards, as the key bar's fill does.
UiKit::RectTransform& Child(const std::string& name, Engine::Transform* parent,
                            Engine::Vector2 position, Engine::Vector2 size) {
    Engine::GameObject& go = Engine::GameObject::Create<UiKit::RectTransform>(name, parent);
    UiKit::RectTransform& rect = *UiKit::RectTransform::Of(go);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

// A radius of 0 adds no rounding component and leaves plain corners. Callers pass half the height
// for round ends: 20 for a 40-unit button, 16 for a 32-unit counter.
UiKit::Image& Picture(UiKit::RectTransform& rect, Engine::Color color, float radius = 0) {
    auto& image = rect.gameObject().AddComponent<UiKit::Image>();
    image.SetColor(color);
    if (radius > 0) rect.gameObject().AddComponent<UiKit::RoundedCorners>().SetRadius(radius);
    return image;
}

// Adds the text component before the ZtText that shares its object, and returns the ZtText, which
// is what the view's fields and the widgets hold.
ZtText& Label(UiKit::RectTransform& rect, DIContainer& container, float fontSize) {
    auto& text = rect.gameObject().AddComponent<UiKit::TextComponent>();
    text.SetFontSize(fontSize);
    text.SetAlignment(UiKit::TextAlignment::MiddleCenter);
    // Lets a touch pass through the text to whatever lies beneath it.
    text.SetRaycastTarget(false);
    auto& zt = rect.gameObject().AddComponent<ZtText>(container);
    // These labels show dates and amounts that are set while the screen runs, so their text must
    // not be filled in from a key.
    zt.autoSetTextByKey = false;
    return zt;
}

// The position follows TopRect's rule, so the caller gives the sign of x to match the side. The
// canvas group lets the whole button fade as one, and the two image references let its background
// and icon be coloured apart.
ZtButton& Button(const std::string& name, Engine::Transform* parent, float anchorX,
                 Engine::Vector2 position, DIContainer& container) {
    UiKit::RectTransform& rect = TopRect(name, parent, anchorX, position, {40, 40});
    rect.gameObject().AddComponent<UiKit::CanvasGroup>();
    UiKit::Image& background = Picture(rect, {1, 1, 1, 1}, 20);
    UiKit::RectTransform& iconRect = Child("Icon", &rect, {0, 0}, {20, 20});
    UiKit::Image& icon = Picture(iconRect, {1, 1, 1, 1});
    // Keeps the background as the one touch target, so a press on the icon still lands on the
    // button's own object.
    icon.SetRaycastTarget(false);
    auto& button = rect.gameObject().AddComponent<ZtButton>(container);
    button._backgroundImage = &background;
    button._iconImage = &icon;
    return button;
}

// A counter is 96 units wide and centred on x. Inside it the gem and the amount have centres 44
// units apart and half-widths of 10 and 30, which leaves 4 units between them.
UserGemAmount& Counter(const std::string& name, Engine::Transform* parent, float x,
                       DIContainer& container) {
    UiKit::RectTransform& rect =
        TopRect(name, parent, 0.5f, {x, -HomeUIViewBuilder::kTopInset}, {96, 32});
    auto& group = rect.gameObject().AddComponent<UiKit::CanvasGroup>();
    UiKit::Image& background = Picture(rect, {0, 0, 0, 0.4f}, 16);
    UiKit::RectTransform& gemRect = Child("Gem", &rect, {-32, 0}, {20, 20});
    UiKit::Image& gem = Picture(gemRect, {1, 0.85f, 0.3f, 1}, 10);
    // The flying gem has the same place and size as the resting one, so a fly-in that ends here
    // lands exactly on it. It stays inactive until then, or two gems would be drawn on top of each
    // other.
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

// The date, the key bar, the toast and the counters share the middle of the bar and overlap, so
// they rely on the view to fade them in and out. Each has its own canvas group for that.
void HomeUIViewBuilder::BuildTopBar(HomeUIView& view, Engine::Transform& canvas,
                                    DIContainer& container) {
    Engine::GameObject& barRoot =
        Engine::GameObject::Create<UiKit::RectTransform>("Top Bar", &canvas);
    UiKit::RectTransform& top = *UiKit::RectTransform::Of(barRoot);
    // Stretches the bar's root over the whole canvas with no margins, so the children's anchors
    // refer to the real screen edges at any size.
    top.SetAnchors({0, 0}, {1, 1});
    top.SetOffsetMin({0, 0});
    top.SetOffsetMax({0, 0});

    view.btnMenu = &Button("Menu Button", &top, 0, {16, -kTopInset}, container);
    view.btnChest = &Button("Chest Button", &top, 1, {-16, -kTopInset}, container);

    UiKit::RectTransform& dateRect = TopRect("Date", &top, 0.5f, {0, -kTopInset}, {160, 40});
    dateRect.gameObject().AddComponent<UiKit::CanvasGroup>();
    view.textDate = &Label(dateRect, container, 16);

    // The extra 8 units centre the 24-unit bar on the 40-unit buttons: it spans 24 to 48 below the
    // top and they span 16 to 56, so both have their middle at 36.
    UiKit::RectTransform& barRect = TopRect("Key Bar", &top, 0.5f, {0, -kTopInset - 8}, {160, 24});
    auto& barGroup = barRect.gameObject().AddComponent<UiKit::CanvasGroup>();
    UiKit::Image& barBackground = Picture(barRect, {0.9f, 0.9f, 0.9f, 1}, 12);
    UiKit::RectTransform& fillRect = Child("Fill", &barRect, {0, 0}, {160, 24});
    // Anchored and pivoted on the left edge, the fill keeps its start in place and grows to the
    // right when its width changes.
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

    // The toast's top edge is 56 units down, 8 below the key bar's lower edge at 48.
    UiKit::RectTransform& toastRect =
        TopRect("New Key Toast", &top, 0.5f, {0, -kTopInset - 40}, {80, 32});
    auto& toastGroup = toastRect.gameObject().AddComponent<UiKit::CanvasGroup>();
    // Starts invisible, since there is no new key to announce when the screen opens.
    toastGroup.SetAlpha(0);
    UiKit::RectTransform& keyRect = Child("Key", &toastRect, {-20, 0}, {20, 20});
    auto& toast = toastRect.gameObject().AddComponent<NewKeyToast>();
    toast.imageKey = &Picture(keyRect, {0, 0, 0, 0.6f});
    UiKit::RectTransform& keyCountRect = Child("Count", &toastRect, {14, 0}, {44, 28});
    toast.textKeyCount = &Label(keyCountRect, container, 16);
    view.toastNewKey = &toast;

    // Offsets of -52 and 52 with a width of 96 put the counters at -100 to -4 and 4 to 100, an
    // 8-unit gap around the middle.
    view.userGemAmount = &Counter("Gem Amount", &top, -52, container);
    view.userCharityEnergyAmount = &Counter("Charity Energy Amount", &top, 52, container);

    // The energy particles fly in the world, in front of the board.
    Engine::Transform* sceneRoot =
        view.transform().parent() ? view.transform().parent() : &view.transform();
    // Placed beside the view when it has a parent, otherwise under the view itself, so the
    // particles belong to the same scene either way.
    Engine::GameObject& particlesObject =
        Engine::GameObject::Create("Explosion Particles", sceneRoot);
    auto& particles = particlesObject.AddComponent<Gfx::ParticleSystem>();
    // Particles appear just when the controller emits a burst. For that the system must not start
    // by itself, must not loop and has its steady emission turned off below.
    particles.main().playOnAwake = false;
    particles.main().loop = false;
    particles.main().startSpeed = Gfx::MinMaxCurve(1, 3);
    particles.main().startSize = 0.2f;
    particles.main().startColor = Engine::Color{0.5f, 0.8f, 1, 1};
    // In world space, moving the system to the next exploded ball does not drag along the
    // particles still flying from the last one.
    particles.main().simulationSpace = Gfx::ParticleSystemSimulationSpace::World;
    particles.emission().enabled = false;
    particles.shape().shapeType = Gfx::ParticleSystemShapeType::Circle;
    particles.shape().radius = 0.2f;
    auto& controller = particlesObject.AddComponent<HomeUIViewExplosionParticleController>();
    controller.explodeParticle = &particles;
    view.explosionParticleController = &controller;
}

// Must run before the view model starts, because its Start subscribes to the board's explosions
// through the field set here and skips that wiring if the field is empty.
void HomeUIViewBuilder::BuildContent(HomeUIView& view, HomeUIViewModel& model,
                                     Engine::GameObject& root, Gfx::Camera& camera,
                                     DIContainer& container) {
    // The page indicators: a centred row on a world-space canvas drawn in
    // layout points; the view puts the row above the bottom inset.
    Engine::GameObject& row =
        Engine::GameObject::Create<UiKit::RectTransform>("Page Indicators", &root.transform());
    auto& rowRect = *UiKit::RectTransform::Of(row);
    // Room for four indicators and the three gaps between them; the gaps take 3 x 8 = 24 points.
    rowRect.SetSizeDelta({4 * WaterBallBoardTemplate::kIndicatorSize + 3 * kIndicatorSpacing,
                          WaterBallBoardTemplate::kIndicatorSize});
    row.AddComponent<UiKit::Canvas>().SetRenderMode(UiKit::RenderMode::WorldSpace);
    row.AddComponent<UICameraAutoBinder>();
    auto& layout = row.AddComponent<UiKit::HorizontalLayoutGroup>();
    layout.SetSpacing(kIndicatorSpacing);
    layout.SetChildAlignment(UiKit::TextAnchor::MiddleCenter);
    // The layout only places the indicators. With control or forced expansion on, it would resize
    // them or spread them over the row.
    layout.SetChildControlWidth(false);
    layout.SetChildControlHeight(false);
    layout.SetChildForceExpandWidth(false);
    layout.SetChildForceExpandHeight(false);
    // The scale is optional. Whether the lookup throws or gives null, the row keeps its default
    // scale and the rest of the screen is still built.
    try {
        if (auto* screen = container.GetObject<ScreenAspectManager>()) {
            const Engine::Vector2 scale = screen->PerferedWorldSpaceCanvasScale();
            row.transform().SetLocalScale({scale.x, scale.y, 1});
        }
    } catch (...) {
        Engine::Log::Exception(std::current_exception(),
                               "[HomeUIViewBuilder :] no screen metrics for the page indicators");
    }

    WaterBallContainerView& board =
        WaterBallBoardTemplate::Build(&root.transform(), camera, &row.transform(), container);
    // The view and its model must share one board: the view lays it out while the model listens
    // for its exploding balls.
    view.containerView = &board;
    model.containerView = &board;

    // The outfit screen first: the mascot's stage reads the chosen outfit
    // from its view model.
    Engine::GameObject& outfitObject =
        Engine::GameObject::Create("OutfitUIView", &root.transform());
    const OutfitScreen::Parts outfits = OutfitScreen::Build(outfitObject, container);
    view.outfitUIView = outfits.view;

    Engine::GameObject& mascotObject = Engine::GameObject::Create("MascotView", &root.transform());
    const MascotStage::Parts mascot =
        MascotStage::Build(mascotObject, container, outfits.viewModel);
    view.mascotViewModel = mascot.viewModel;
}

}  // namespace Mirelo::HomeScene
