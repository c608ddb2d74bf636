/*
 * Builds the island select screen's object tree in code and fills the view's scene references with
 * the parts it makes. The view model and the view sit on a root object, and what is drawn hangs
 * under a canvas child of it. The helpers each create a node under a parent and return its
 * component, so Build can store the address at once. Carousel items and page dots are not built
 * here but registered as named templates, which have to be in place before the strip or the dots
 * create any.
 */
#include "island/screens/island_select_ui_view_builder.h"

#include <memory>
#include <string>
#include <type_traits>

#include "core/container/di_container.h"
#include "island/screens/island_select_carousel.h"
#include "island/screens/island_select_ui_view.h"
#include "island/screens/offline_tips_animator.h"
#include "island/screens/page_indicator.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/template_registry.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/text_component.h"
#include "ui/states/default_animator_delegate.h"
#include "ui/states/ui_component.h"
#include "ui/views/code_layout.h"
#include "ui/views/screen_fade_animator.h"

namespace Mirelo::IslandScene {

namespace {

using CodeLayout::Image;
using CodeLayout::Rect;
using CodeLayout::Stretched;

ZtText& Text(const std::string& name, Engine::Transform& parent, Engine::Vector2 size,
             Engine::Vector2 position, float fontSize, DIContainer& container) {
    UiKit::RectTransform& rect = Rect(name, parent, size, position);
    auto& label = rect.gameObject().AddComponent<UiKit::TextComponent>();
    label.SetFontSize(fontSize);
    label.SetAlignment(UiKit::TextAlignment::MiddleCenter);
    // A label lies over its button's background; as a raycast target it would take the touch in
    // the background's place.
    label.SetRaycastTarget(false);
    auto& text = rect.gameObject().AddComponent<ZtText>(container);
    text.autoSetTextByKey = false;
    return text;
}

// Sizes inside the button follow from its own size: for 240 x 52 the icon is 26 x 26 with its
// centre 72 left of the middle, and the label is 144 wide and 52 high.
template <class B>
B& Button(const std::string& name, Engine::Transform& parent, Engine::Vector2 size,
          Engine::Vector2 position, DIContainer& container) {
    UiKit::RectTransform& rect = Rect(name, parent, size, position);
    auto& background = rect.gameObject().AddComponent<UiKit::Image>();
    rect.gameObject().AddComponent<UiKit::CanvasGroup>();
    auto& icon = Image("Icon", rect, {size.y * 0.5f, size.y * 0.5f}, {-size.x * 0.3f, 0});
    icon.SetRaycastTarget(false);
    auto& button = rect.gameObject().AddComponent<B>(container);
    button._backgroundImage = &background;
    button._iconImage = &icon;
    // For a plain ZtButton this branch is discarded at compile time, so that type needs no
    // _textComponent member.
    if constexpr (std::is_same_v<B, ZtTextButton>)
        button._textComponent =
            &Text("Label", rect, {size.x * 0.6f, size.y}, {0, 0}, 16, container);
    return button;
}

// The indicator's run: syncing while "Syncing" is on, then synced and its
// closing, whose hook ends the run.
std::shared_ptr<Anim::AnimatorController> IndicatorController() {
    using Mode = Anim::AnimatorConditionMode;
    auto c = std::make_shared<Anim::AnimatorController>("island_select_offline_tips");
    c->AddParameter("Syncing", Anim::AnimatorControllerParameterType::Bool);
    auto& layer = c->AddLayer("Base Layer");
    layer.defaultState = "idle";
    // The bool is read in idle and syncing alone. Switching it on and then off gives idle,
    // syncing, synced, closing, idle.
    layer.AddState("idle").AddTransition("syncing").AddCondition(Mode::If, 0, "Syncing");
    layer.AddState("syncing").AddTransition("synced").AddCondition(Mode::IfNot, 0, "Syncing");
    // No condition here, just the exit time: once synced is reached, the run goes on to closing
    // even if "Syncing" is switched on again. That new value takes effect when idle is back.
    layer.AddState("synced").AddTransition("closing").hasExitTime = true;
    layer.AddState("closing")
        .AddBehaviour<SyncFinishCloseStateBehaviour>()
        .AddTransition("idle")
        .hasExitTime = true;
    return c;
}

}  // namespace

// Ties each template name to a function that fills an empty root object. The functions capture
// nothing, so they do not depend on the builder's lifetime.
void IslandSelectUIViewBuilder::RegisterTemplates() {
    Engine::TemplateRegistry::Register(kCarouselItemTemplate, [](Engine::GameObject& root) {
        auto& rect = root.AddComponent<UiKit::RectTransform>();
        rect.SetSizeDelta({300, 300});
        auto& item = root.AddComponent<IslandSelectCarouselItem>();
        // The placeholder is created first, so the picture of the same size, a later sibling, is
        // drawn over it.
        item.placeHolder = &Image("PlaceHolder", rect, {300, 300});
        item.image = &Image("Image", rect, {300, 300});
        for (UiKit::Image* image : {item.placeHolder.Get(), item.image.Get()})
            image->SetRaycastTarget(false);
    });
    Engine::TemplateRegistry::Register(kDotTemplate, [](Engine::GameObject& root) {
        auto& rect = root.AddComponent<UiKit::RectTransform>();
        rect.SetSizeDelta({8, 8});
        auto& cell = root.AddComponent<PageIndicatorCell>();
        // The dot's image sits on the root itself, so the 8 x 8 size set above is the size of the
        // drawn dot.
        cell.image = &root.AddComponent<UiKit::Image>();
    });
}

// Belongs after the last use of the screen: a strip or page indicator that still has to create
// items would no longer find its template. Build registers both again.
void IslandSelectUIViewBuilder::UnregisterTemplates() {
    Engine::TemplateRegistry::Unregister(kCarouselItemTemplate);
    Engine::TemplateRegistry::Unregister(kDotTemplate);
}

// The returned reference points to a component on the new root object, so it is good for as long
// as that object lives. The screen comes back wired but hidden.
IslandSelectUIView& IslandSelectUIViewBuilder::Build(Engine::Scene& scene, DIContainer& container) {
    RegisterTemplates();
    Engine::GameObject& root = scene.CreateGameObject("IslandSelectUIView");
    // Added before the view, so the view model is already on the object when the view arrives.
    root.AddComponent<IslandSelectUIViewModel>(container);
    auto& view = root.AddComponent<IslandSelectUIView>();

    // The canvas is a child rather than the root, so that the visuals can be switched off while
    // the object carrying the view stays active.
    Engine::GameObject& canvasObject =
        Engine::GameObject::Create<UiKit::RectTransform>("Canvas", &root.transform());
    UiKit::RectTransform::Of(canvasObject)->SetAnchors({0, 0}, {1, 1});
    auto& canvas = canvasObject.AddComponent<UiKit::Canvas>();
    canvas.SetRenderMode(UiKit::RenderMode::ScreenSpaceOverlay);
    canvas.SetSortingOrder(kSortingOrder);
    canvasObject.AddComponent<UiKit::CanvasGroup>();
    canvasObject.AddComponent<Utility::ScreenFadeAnimator>();
    canvasObject.AddComponent<DefaultAnimatorDelegate>();
    view.uiRoot = &canvasObject.AddComponent<UIComponent>(container);
    Engine::Transform& screen = canvasObject.transform();

    // Siblings are drawn in creation order, so the background has to be the first child of the
    // canvas; created later, it would cover the controls made before it.
    view.imgBackground = &Stretched("Background", screen).gameObject().AddComponent<UiKit::Image>();
    view.btnClose = &Button<ZtButton>("Close", screen, {44, 44}, {-150, 360}, container);
    view.btnClose->soundType = ZtButtonSoundType::Close;

    UiKit::RectTransform& gemsRect = Rect("UserGemAmount", screen, {96, 32}, {130, 360});
    auto& gems = gemsRect.gameObject().AddComponent<UserGemAmount>();
    gems.imageBackground = &gemsRect.gameObject().AddComponent<UiKit::Image>();
    gems.imageGem = &Image("Gem", gemsRect, {20, 20}, {-30, 0});
    gems.textGemAmount = &Text("Amount", gemsRect, {60, 28}, {12, 0}, 16, container);
    view.userGemAmount = &gems;

    UiKit::RectTransform& strip = Rect("IslandSelectCarousel", screen, {375, 320}, {0, 130});
    // Anchors the strip to the left and right edges at mid height. The zero x offsets below then
    // make it as wide as the screen, replacing the fixed 375, while the y offsets are read back
    // unchanged to keep the height of 320 and the centre 130 above the middle.
    strip.SetAnchors({0, 0.5f}, {1, 0.5f});
    strip.SetOffsetMin({0, strip.offsetMin().y});
    strip.SetOffsetMax({0, strip.offsetMax().y});
    auto& carousel = strip.gameObject().AddComponent<IslandSelectCarousel>(container);
    carousel.itemPrefab = kCarouselItemTemplate;
    view.islandSelectCarousel = &carousel;

    UiKit::RectTransform& dotsRect = Rect("PageIndicator", screen, {200, 16}, {0, -50});
    auto& dots = dotsRect.gameObject().AddComponent<PageIndicator>();
    dots.dotTemplate = kDotTemplate;
    view.pageIndicator = &dots;

    view.textName = &Text("Name", screen, {320, 40}, {0, -95}, 24, container);
    UiKit::RectTransform& description = Rect("Description", screen, {320, 90}, {0, -160});
    view.rootDecription = &description.gameObject();
    view.textDescription = &Text("Text", description, {320, 90}, {0, 0}, 14, container);
    // Overlaps the description's area: this block spans y -160 to -120, the description -205 to
    // -115. The view therefore has to show one of the two at a time.
    UiKit::RectTransform& locked = Rect("LockedDescription", screen, {320, 40}, {0, -140});
    view.rootLockedDescription = &locked.gameObject();
    // Icon first, then text: this sibling order is the authored one that the view's
    // _lockedIconFirst refers to.
    view.imageLocked = &Image("LockIcon", locked, {20, 20}, {-80, 0});
    view.imageLocked->SetRaycastTarget(false);
    view.textLocked = &Text("LockText", locked, {200, 40}, {20, 0}, 14, container);

    // Enter and Purchase share one rectangle, and both are left active here. If both were shown,
    // Purchase, the later sibling, would lie on top, so the view has to choose between them.
    view.btnEnter = &Button<ZtTextButton>("Enter", screen, {240, 52}, {0, -260}, container);
    view.btnPurchase = &Button<ZtTextButton>("Purchase", screen, {240, 52}, {0, -260}, container);
    view.btnReconnect = &Button<ZtTextButton>("Reconnect", screen, {200, 40}, {0, -330}, container);
    view.btnReconnect->gameObject().SetActive(false);

    Engine::GameObject& tipsObject = Rect("OfflineTips", screen, {200, 32}, {0, 300}).gameObject();
    auto& tips = tipsObject.AddComponent<OfflineTipsAnimator>();
    auto& animator = tipsObject.AddComponent<Anim::Animator>(IndicatorController());
    // Kept disabled so the state machine does not run until something enables it for a sync.
    animator.SetEnabled(false);
    tips.animator = &animator;
    UiKit::RectTransform& syncing = Rect("Synchronizing", tipsObject.transform(), {200, 32});
    view.synchronizingImage = &Image("Image", syncing, {20, 20}, {-80, 0});
    view.synchronizingText = &Text("Text", syncing, {160, 32}, {10, 0}, 14, container);
    UiKit::RectTransform& synced = Rect("SynchronizeFinish", tipsObject.transform(), {200, 32});
    view.synchronizeFinishTickBackground = &Image("Tick", synced, {20, 20}, {-80, 0});
    view.synchronizeFinishText = &Text("Text", synced, {160, 32}, {10, 0}, 14, container);
    tips.synchronizingRoot = &syncing.gameObject();
    tips.synchronizingFinishRoot = &synced.gameObject();
    // Both halves of the indicator start hidden, so neither the syncing nor the finished look
    // shows before a run.
    syncing.gameObject().SetActive(false);
    synced.gameObject().SetActive(false);
    view.offlineTipsAnimator = &tips;

    // Touches that start on a control do not drag the strip.
    for (Engine::GameObject* control :
         {&view.btnClose->gameObject(), &view.btnEnter->gameObject(),
          &view.btnPurchase->gameObject(), &view.btnReconnect->gameObject(), &dotsRect.gameObject(),
          &gemsRect.gameObject()})
        carousel.ignoreList.emplace_back(control);

    // Hides the canvas alone, after the wiring is complete; the root stays active.
    canvasObject.SetActive(false);
    return view;
}

}  // namespace Mirelo::IslandScene
