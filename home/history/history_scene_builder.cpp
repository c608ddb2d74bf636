/*
 * Assembles the History screen in code and registers the template its balls are made from. Build
 * puts the model, the view and the pool on one root object, hangs the canvas parts below it and
 * stores references to them in the view, which does the sizing and fading later. The template is
 * called up by name through the pool, so it has to be registered before the pool makes its first
 * ball. All balls share one animator controller, while each has its own animator.
 */
#include "home/history/history_scene_builder.h"

#include <memory>
#include <string>

#include "core/container/di_container.h"
#include "home/history/history_ui_view.h"
#include "home/history/history_ui_view_model.h"
#include "home/history/history_water_ball_pool.h"
#include "home/history/history_water_ball_view.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/engine/animation_curve.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/template_registry.h"
#include "platform/engine/transform.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/canvas_scaler.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/rounded_corners.h"
#include "platform/uikit/scroll_rect.h"
#include "platform/uikit/text_component.h"
#include "ui/buttons/zt_button.h"
#include "ui/scenes/scene_dressing.h"
#include "ui/screen/responsive_canvas_scaler.h"
#include "ui/text/zt_text.h"

namespace Mirelo::HistoryScene {

namespace {

// Creates the object with a RectTransform from the start, so it can be sized at once and used as a
// parent for further UI parts.
UiKit::RectTransform& Rect(const std::string& name, Engine::Transform* parent,
                           Engine::Vector2 size) {
    Engine::GameObject& go = Engine::GameObject::Create<UiKit::RectTransform>(name, parent);
    UiKit::RectTransform& rect = *UiKit::RectTransform::Of(go);
    rect.SetSizeDelta(size);
    return rect;
}

// Anchors on the parent's opposite corners with zero offsets make the rect fill its parent and
// follow it when it is resized; the zero size passed to Rect is only a start value.
UiKit::RectTransform& Stretched(const std::string& name, Engine::Transform* parent) {
    UiKit::RectTransform& rect = Rect(name, parent, {0, 0});
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    return rect;
}

// Maps bytes to the 0 to 1 range: 255 becomes 1 and 51 becomes 0.2. Alpha is carried over too.
Engine::Color ToColor(Gfx::Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// Built on the first call and kept in a static, so later balls reuse the same clip and states. It
// is handed out as const because a change would reach every ball that uses it.
std::shared_ptr<const Anim::AnimatorController> GrowController() {
    static const std::shared_ptr<const Anim::AnimatorController> controller = [] {
        auto clip = std::make_shared<Anim::AnimationClip>("grow");
        clip->wrapMode = Anim::WrapMode::Once;
        // Only x and y are animated, from 0 to 1 over kGrowSeconds; z keeps its scale.
        for (const char* axis : {"localScale.x", "localScale.y"})
            clip->SetCurve(
                "", axis,
                Engine::AnimationCurve::EaseInOut(0, 0, HistorySceneBuilder::kGrowSeconds, 1));
        auto c = std::make_shared<Anim::AnimatorController>("history_water_ball");
        c->AddParameter(std::string(HistoryWaterBallView::kGrowTrigger),
                        Anim::AnimatorControllerParameterType::Trigger);
        auto& base = c->AddLayer("Base Layer");
        base.AddState("idle");
        base.AddState("grow", clip);
        // A new ball rests in idle, so it does not grow until the view fires the trigger.
        base.defaultState = "idle";
        // Leaving from any state, grow included, lets a pooled view start the animation again even
        // if its last run ended in the grow state.
        auto& toGrow = base.AddAnyStateTransition("grow");
        toGrow.canTransitionToSelf = true;
        toGrow.AddCondition(Anim::AnimatorConditionMode::If, 0,
                            std::string(HistoryWaterBallView::kGrowTrigger));
        return std::shared_ptr<const Anim::AnimatorController>(std::move(c));
    }();
    return controller;
}

// Derives all sizes from the radius: 55 gives a 110 by 110 square, whose corner radius of 55 turns
// it into a disc, and a title box of 88 by 66 inside it. The view's references are filled last,
// once the components they point to exist.
void BuildWaterball(Engine::GameObject& root, DIContainer& container, float radius) {
    auto& rect = root.AddComponent<UiKit::RectTransform>();
    rect.SetSizeDelta({2 * radius, 2 * radius});
    auto& image = root.AddComponent<UiKit::Image>();
    // The disc and its label take no raycasts, so a drag that begins on a ball reaches the scroll
    // view behind it.
    image.SetRaycastTarget(false);
    root.AddComponent<UiKit::RoundedCorners>().SetRadius(radius);
    auto& animator = root.AddComponent<Anim::Animator>();
    animator.SetController(GrowController());

    UiKit::RectTransform& titleRect = Rect("Title", &rect, {1.6f * radius, 1.2f * radius});
    auto& label = titleRect.gameObject().AddComponent<UiKit::TextComponent>();
    label.SetFontSize(14);
    label.SetAlignment(UiKit::TextAlignment::MiddleCenter);
    label.SetRaycastTarget(false);
    auto& title = titleRect.gameObject().AddComponent<ZtText>(container);
    title.autoSetTextByKey = false;

    auto& view = root.AddComponent<HistoryWaterBallView>();
    view.waterBall = &image;
    view.textTitle = &title;
    view.animator = &animator;
    view.thisTransform = &rect;
}

}  // namespace

// The container is chosen each time a ball is built, not at registration: with null,
// DIContainer::instance() is asked for at that moment. The pointer itself is captured, not a copy
// of the container.
void HistorySceneBuilder::RegisterTemplates(DIContainer* container) {
    Engine::TemplateRegistry::Register(
        std::string(kWaterballTemplate), [container](Engine::GameObject& root) {
            BuildWaterball(root, container ? *container : DIContainer::instance(),
                           HistoryUIView::kWaterballRadius);
        });
}

void HistorySceneBuilder::UnregisterTemplates() {
    Engine::TemplateRegistry::Unregister(kWaterballTemplate);
}

// Switches off just the canvas object at the end. The root stays active, so the view, model and
// pool on it are not disabled along with the canvas.
void HistorySceneBuilder::Build(Engine::Scene& scene, DIContainer& container,
                                Gfx::Color32 background) {
    Engine::GameObject& root = scene.CreateGameObject("HistoryUIView");
    root.AddComponent<HistoryUIViewModel>(container);
    HistoryUIView& view = root.AddComponent<HistoryUIView>();
    const SceneDressing::Parts parts = SceneDressing::Dress(root, background, "History", container);
    view.uiRoot = parts.uiRoot;

    Engine::GameObject& canvasObject = parts.canvas->gameObject();
    auto& scaler = canvasObject.AddComponent<UiKit::CanvasScaler>();
    auto& responsive = canvasObject.AddComponent<ResponsiveCanvasScaler>(container);
    responsive.canvasScaler = &scaler;
    view.responsiveCanvasScaler = &responsive;
    view.canvasRectTransform = UiKit::RectTransform::Of(canvasObject);

    // The field: a zoomed root holding a scroll view as large as the visible
    // area, whose content is the balls' root.
    UiKit::RectTransform& scaleRoot = Rect("Scale Root", &canvasObject.transform(), {0, 0});
    view.scaleRoot = &scaleRoot;
    // The zero sizes here and on the content are start values: HistoryUIView sizes the scroll view
    // from canvas and zoom, and the content from the number of balls.
    UiKit::RectTransform& scrollRect = Rect("Scroll View", &scaleRoot, {0, 0});
    // Takes the drags; draws nothing.
    scrollRect.gameObject().AddComponent<UiKit::Image>().SetColor({1, 1, 1, 0});
    auto& scroll = scrollRect.gameObject().AddComponent<UiKit::ScrollRect>();
    view.scrollRect = &scroll;
    UiKit::RectTransform& content = Rect("Waterballs", &scrollRect, {0, 0});
    scroll.SetContent(&content);
    auto& pool = root.AddComponent<HistoryWaterBallPool>();
    // Balls are placed in this rect's local space, so scrolling moves them all by moving the one
    // content rect.
    pool.waterballRoot = &content;
    pool.waterballTemplate = std::string(kWaterballTemplate);
    view.historyWaterBallPool = &pool;

    // Hides the field until the open fade; lets touches through.
    UiKit::RectTransform& coverRect = Stretched("Cover", &canvasObject.transform());
    auto& cover = coverRect.gameObject().AddComponent<UiKit::Image>();
    // Painted in the background colour, the cover makes the hidden field look like empty backdrop.
    // HistoryUIView::Open later fades its alpha to 0 and leaves the colour as it is.
    cover.SetColor(ToColor(background));
    cover.SetRaycastTarget(false);
    view.cover = &cover;

    UiKit::RectTransform& closeRect = Rect("Close", &canvasObject.transform(), {44, 44});
    // Anchored to the canvas's top left corner. With a centred pivot, an offset of 38 less half
    // the button's 44 leaves a margin of 16 on both sides.
    closeRect.SetAnchors({0, 1}, {0, 1});
    closeRect.SetAnchoredPosition({38, -38});
    auto& closeImage = closeRect.gameObject().AddComponent<UiKit::Image>();
    closeImage.SetColor(SceneDressing::kTitleColor);
    // Half of the 44 unit side, which makes the button round.
    closeRect.gameObject().AddComponent<UiKit::RoundedCorners>().SetRadius(22);
    closeRect.gameObject().AddComponent<UiKit::CanvasGroup>();
    auto& close = closeRect.gameObject().AddComponent<ZtButton>(container);
    close._backgroundImage = &closeImage;
    view.btnClose = &close;

    // Closed until its first focus opens it.
    canvasObject.SetActive(false);
}

}  // namespace Mirelo::HistoryScene
