/*
 * Builds the island screen's four pop-ups in code: objects, layout, components and the references
 * between them. Build finds the island camera, has one builder make each pop-up, then hands the
 * results to the island screen. Each builder puts the view model and the view on a root object and
 * the visible parts on a canvas below it, and hides that canvas as its last step. Three pop-ups
 * share MakeScreen's overlay canvas, while the introduction makes its own, drawn through the
 * island camera. The views fill in texts and pictures later; only sizes, positions and wiring are
 * set here.
 */
#include "island/screens/island_popups.h"

#include <string>

#include "core/container/di_container.h"
#include "island/screens/island_complete_ui_view.h"
#include "island/screens/island_introduce_ui_view.h"
#include "island/screens/island_share_ui_view.h"
#include "island/screens/island_ui_view.h"
#include "island/screens/new_inhabitant_ui_view.h"
#include "island/screens/share_view.h"
#include "island/world/island_camera_controller.h"
#include "island/world/island_state_animator.h"
#include "platform/anim/animation.h"
#include "platform/anim/animation_clip.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/gfx/scene/camera.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/canvas_scaler.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/text_component.h"
#include "ui/screen/responsive_canvas_scaler.h"
#include "ui/screen/screenshot_camera_controller.h"
#include "ui/states/default_animator_delegate.h"
#include "ui/states/default_ui_component_state.h"
#include "ui/states/ui_component.h"
#include "ui/text/zt_text.h"
#include "ui/views/code_layout.h"
#include "ui/views/screen_fade_animator.h"
#include "ui/widgets/particle_system_player.h"
#include "ui/widgets/responsive_dialog_scaler.h"

namespace Mirelo::IslandScene {

namespace {

using CodeLayout::Image;
using CodeLayout::Rect;
using CodeLayout::Stretched;

// Makes a centred label whose ZtText wrapper is what the views hold and write to. Size and
// position are in the parent's units.
ZtText& Text(const std::string& name, Engine::Transform& parent, Engine::Vector2 size,
             Engine::Vector2 position, float fontSize, DIContainer& container) {
    UiKit::RectTransform& rect = Rect(name, parent, size, position);
    auto& label = rect.gameObject().AddComponent<UiKit::TextComponent>();
    label.SetFontSize(fontSize);
    label.SetAlignment(UiKit::TextAlignment::MiddleCenter);
    auto& text = rect.gameObject().AddComponent<ZtText>(container);
    // The views set these texts themselves, so the automatic lookup by key is off.
    text.autoSetTextByKey = false;
    return text;
}

// Makes a button with its background on the button's own object and its icon on a child. No
// picture is assigned to either here.
ZtButton& Button(const std::string& name, Engine::Transform& parent, Engine::Vector2 size,
                 Engine::Vector2 position, DIContainer& container) {
    UiKit::RectTransform& rect = Rect(name, parent, size, position);
    auto& background = rect.gameObject().AddComponent<UiKit::Image>();
    // The icon takes half the button's size on each axis: a 40 by 40 button gets a 20 by 20 icon,
    // and a 120 by 40 one gets 60 by 20.
    auto& icon = Image("Icon", rect, {size.x * 0.5f, size.y * 0.5f});
    auto& button = rect.gameObject().AddComponent<ZtButton>(container);
    button._backgroundImage = &background;
    button._iconImage = &icon;
    return button;
}

// The pop-up's canvas under `root`; it is the view's uiRoot and starts
// hidden.
struct Screen {
    // The object a builder hangs its content on and switches off once everything is wired. The
    // uiRoot below is a component of this same object.
    Engine::GameObject* canvas = nullptr;
    UIComponent* uiRoot = nullptr;
};

// Makes the canvas with its fade parts but leaves it active; hiding it is the job of the calling
// builder, after the content is in place.
Screen MakeScreen(Engine::GameObject& root, DIContainer& container) {
    Engine::GameObject& canvasObject =
        Engine::GameObject::Create<UiKit::RectTransform>("Canvas", &root.transform());
    auto& rect = *UiKit::RectTransform::Of(canvasObject);
    // Anchors at opposite corners make the canvas rect follow the full area of its parent.
    rect.SetAnchors({0, 0}, {1, 1});
    auto& canvas = canvasObject.AddComponent<UiKit::Canvas>();
    canvas.SetRenderMode(UiKit::RenderMode::ScreenSpaceOverlay);
    canvas.SetSortingOrder(IslandPopups::kSortingOrder);
    canvasObject.AddComponent<UiKit::CanvasGroup>();
    canvasObject.AddComponent<Utility::ScreenFadeAnimator>();
    canvasObject.AddComponent<DefaultAnimatorDelegate>();
    // The UIComponent goes on last, when the fade animator and its delegate are already on the
    // object.
    Screen screen{&canvasObject, &canvasObject.AddComponent<UIComponent>(container)};
    return screen;
}

// Makes a child object with a camera and a controller of the given type. The template parameter
// Camera is that controller, not the Gfx::Camera it works beside.
template <class Camera>
Camera& OffCamera(const std::string& name, Engine::GameObject& parent, DIContainer& container) {
    Engine::GameObject& go = Engine::GameObject::Create(name, &parent.transform());
    auto& camera = go.AddComponent<Gfx::Camera>();
    // The camera is neither main nor enabled before its controller is added, so it does not take
    // over the screen or draw on its own.
    camera.SetMainCamera(false);
    camera.SetEnabled(false);
    // Controllers differ in their constructors; the test is made at compile time, so only the
    // branch that fits the type is compiled.
    if constexpr (std::is_constructible_v<Camera, DIContainer&>)
        return go.AddComponent<Camera>(container);
    else
        return go.AddComponent<Camera>();
}

// The authored completion of a clip: its end event for the introduction's
// state component.
std::shared_ptr<const Anim::AnimationClip> EndEvent(const char* name, int rawValue) {
    auto clip = std::make_shared<Anim::AnimationClip>(name);
    // The clip carries no motion, only this event. Its raw value tells which state has finished,
    // so the open and close clips must each get their own.
    clip->AddEvent({0, "OnAnimatorComplete", rawValue});
    return clip;
}

// An empty object used purely as a reference position for the animator.
Engine::Transform& Marker(const char* name, Engine::Transform& parent) {
    return Engine::GameObject::Create(name, &parent).transform();
}

// The introduction's animated root is its canvas, drawn through the island
// camera so that its heights are the island's: the island state animator
// fades it, slides its header and moves the island out of the way of a
// description that does not fit above it.
IslandIntroduceUIView& BuildIntroduce(Engine::Scene& scene, DIContainer& container,
                                      Gfx::Camera* islandCamera) {
    Engine::GameObject& root = scene.CreateGameObject("IslandIntroduceUIView");
    // The view model is added before the view, as in the other builders. Build later reads
    // viewModel() from two of the finished views, so both must share the root.
    root.AddComponent<IslandIntroduceUIViewModel>(container);
    auto& view = root.AddComponent<IslandIntroduceUIView>();

    Engine::GameObject& canvasObject =
        Engine::GameObject::Create<UiKit::RectTransform>("Canvas", &root.transform());
    UiKit::RectTransform::Of(canvasObject)->SetAnchors({0, 0}, {1, 1});
    auto& canvas = canvasObject.AddComponent<UiKit::Canvas>();
    canvas.SetRenderMode(UiKit::RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(islandCamera);
    canvas.SetSortingOrder(IslandPopups::kSortingOrder);
    auto& canvasScaler = canvasObject.AddComponent<UiKit::CanvasScaler>();
    canvasObject.AddComponent<UiKit::CanvasGroup>();
    auto& animation = canvasObject.AddComponent<Anim::Animation>();
    // Nothing plays when the canvas becomes active; the state animator, which gets this component
    // below, is left to start the clips.
    animation.playAutomatically = false;
    auto& animator = canvasObject.AddComponent<Utility::IslandStateAnimator>();
    canvasObject.AddComponent<DefaultAnimatorDelegate>();
    view.uiRoot = &canvasObject.AddComponent<UIComponent>(container);
    // The scaler component sits on the root, which stays active, while the CanvasScaler it adjusts
    // is on the canvas that gets hidden.
    root.AddComponent<ResponsiveCanvasScaler>(container).canvasScaler = &canvasScaler;

    Engine::Transform& screen = canvasObject.transform();
    // A point of zero size anchored to the middle of the canvas's top edge, so it stays there at
    // any canvas height. The animator takes it as _canvasTop.
    UiKit::RectTransform& canvasTop = Rect("canvasTop", screen, {0, 0});
    canvasTop.SetAnchors({0.5f, 1}, {0.5f, 1});
    UiKit::RectTransform& content = Stretched("content", screen);
    UiKit::RectTransform& introductionRoot = Stretched("introductionRoot", content);
    // Anchor and pivot are both set to the top middle below, so the header's top edge lies 72
    // units under the canvas top and its bottom edge 72 + 240 = 312 units under it.
    UiKit::RectTransform& header = Rect("root_header", introductionRoot, {340, 240}, {0, -72});
    header.SetAnchors({0.5f, 1}, {0.5f, 1});
    header.SetPivot({0.5f, 1});
    view.textTitle = &Text("Title", header, {320, 48}, {0, 90}, 28, container);
    view.imageLine = &Image("Line", header, {240, 2}, {0, 58});
    view.textDescription = &Text("Description", header, {320, 140}, {0, -20}, 16, container);
    // The text block runs from the header's top to the description's bottom.
    UiKit::RectTransform& textTop = Rect("textTop", header, {0, 0}, {0, 120});
    // These two heights are worked out by hand from the sizes above: half the header's 240 gives
    // 120, and the description's centre at -20 less half its 140 gives -90. Change them together
    // with those sizes, or the animator measures the wrong text block.
    UiKit::RectTransform& textBottom = Rect("textBottom", header, {0, 0}, {0, -90});

    animator._openAnimClips = EndEvent("open", int(DefaultUIComponentStateRawValue::Open));
    animator._closeAnimClips = EndEvent("close", int(DefaultUIComponentStateRawValue::Close));
    animator._animation = &animation;
    animator._textTop = &textTop.transform();
    animator._textBottom = &textBottom.transform();
    animator._canvasTop = &canvasTop.transform();
    Engine::Transform& open = Marker("islandOpen", screen);
    Engine::Transform& close = Marker("islandClose", screen);
    animator._islandOpen = &open;
    // The move marker is a child of the open marker, so it is carried along when its parent moves;
    // the close pair is built the same way.
    animator._islandOpenMove = &Marker("islandOpenMov", open);
    animator._islandClose = &close;
    animator._islandCloseMove = &Marker("islandCloseMov", close);
    // The callback holds a Ref and checks it on use, so a call after the animator is gone does
    // nothing.
    Engine::Ref<Utility::IslandStateAnimator> animatorRef(&animator);
    view.initStateAnimator = [animatorRef](const Data::IslandData& island,
                                           Engine::GameObject* islandObj) {
        if (Utility::IslandStateAnimator* a = animatorRef.Get()) a->Init(island, islandObj);
    };
    // Only the canvas is hidden. The view is on the root, which is left active, so the view does
    // not depend on the canvas being shown.
    canvasObject.SetActive(false);
    return view;
}

// Builds the card for a new inhabitant. The camera controller may be null and is stored as given.
NewInhabitantUIView& BuildNewInhabitant(Engine::Scene& scene, DIContainer& container,
                                        IslandCameraController* camera) {
    Engine::GameObject& root = scene.CreateGameObject("NewInhabitantUIView");
    root.AddComponent<NewInhabitantUIViewModel>(container);
    auto& view = root.AddComponent<NewInhabitantUIView>();
    Screen screen = MakeScreen(root, container);
    view.uiRoot = screen.uiRoot;
    Engine::Transform& card = Rect("Card", screen.canvas->transform(), {320, 460}).transform();
    view.textTitle = &Text("Title", card, {280, 32}, {0, 200}, 20, container);
    view.imageInhabitantBackground = &Image("AvatarBackground", card, {180, 180}, {0, 80});
    // The avatar is a child of its background and moves with it; 160 inside 180 leaves a 10 unit
    // rim on each side.
    view.imageInhabitant =
        &Image("Avatar", view.imageInhabitantBackground->transform(), {160, 160});
    view.textName = &Text("Name", card, {280, 28}, {0, -30}, 18, container);
    view.descriptionBackground = &Image("DescriptionBackground", card, {300, 130}, {0, -120});
    // Positions here count from the description background's centre. Its half height is 65, so a 4
    // unit bar centred at 58 ends 5 units below the top edge.
    view.descriptionHandle =
        &Image("DescriptionHandle", view.descriptionBackground->transform(), {40, 4}, {0, 58});
    view.textDescription = &Text("Description", view.descriptionBackground->transform(), {280, 80},
                                 {0, 0}, 14, container);
    view.textUnlockReason = &Text("UnlockReason", view.descriptionBackground->transform(),
                                  {280, 24}, {0, -48}, 12, container);
    view.btnClose = &Button("Close", card, {40, 40}, {130, 200}, container);
    view.btnShare = &Button("Share", card, {120, 40}, {0, -210}, container);
    // The rect has no size and only gives the particle player a place at the card's centre.
    view.particle =
        &Rect("Particle", card, {0, 0}).gameObject().AddComponent<ParticleSystemPlayer>();
    view.islandCameraController = camera;
    screen.canvas->SetActive(false);
    return view;
}

// Builds two separate trees: the dialog the player sees, and a share card with its own camera for
// making a picture.
IslandCompleteUIView& BuildComplete(Engine::Scene& scene, DIContainer& container) {
    Engine::GameObject& root = scene.CreateGameObject("IslandCompleteUIView");
    root.AddComponent<IslandCompleteUIViewModel>(container);
    auto& view = root.AddComponent<IslandCompleteUIView>();
    Screen screen = MakeScreen(root, container);
    view.uiRoot = screen.uiRoot;
    UiKit::RectTransform& backdrop = Stretched("Background", screen.canvas->transform());
    view.imageBackground = &backdrop.gameObject().AddComponent<UiKit::Image>();
    // The button shares the backdrop's object and so covers the full canvas. It is added directly,
    // not through Button, because it needs no icon.
    view.btnBackground = &backdrop.gameObject().AddComponent<ZtButton>(container);
    UiKit::RectTransform& dialog = Rect("Dialog", screen.canvas->transform(), {320, 520});
    // The card is raised by 30, so it runs from 240 down to -180 within the dialog. The share
    // button, centred at -230 and 44 high, starts at -208, which leaves 28 units between them.
    Engine::Transform& card = Rect("Card", dialog, {300, 420}, {0, 30}).transform();
    view.textTitle = &Text("Title", card, {280, 36}, {0, 190}, 22, container);
    view.imageScreenshot = &Image("Screenshot", card, {260, 260}, {0, 40});
    view.textDescription = &Text("Description", card, {280, 72}, {0, -130}, 14, container);
    view.textDate = &Text("Date", card, {280, 20}, {0, -185}, 12, container);
    view.btnShare = &Button("Share", dialog, {160, 44}, {0, -230}, container);
    auto& scaler = dialog.gameObject().AddComponent<ResponsiveDialogScaler>(container);
    // Scaling applies to the dialog, so the card and share button change size together while the
    // backdrop keeps filling the screen.
    scaler._scaleRoot = &dialog;
    view.responsiveDialogScaler = &scaler;

    // The share card, drawn only by its own camera.
    Engine::GameObject& shareRoot = scene.CreateGameObject("ShareView");
    auto& shareCanvasRect = shareRoot.AddComponent<UiKit::RectTransform>();
    // A world space canvas has no screen to take its size from, so the card's size is fixed here,
    // and the background stretches to it.
    shareCanvasRect.SetSizeDelta({375, 524});
    auto& shareCanvas = shareRoot.AddComponent<UiKit::Canvas>();
    shareCanvas.SetRenderMode(UiKit::RenderMode::WorldSpace);
    auto& share = shareRoot.AddComponent<ShareView>();
    share.imageBackground =
        &Stretched("Background", shareRoot.transform()).gameObject().AddComponent<UiKit::Image>();
    // From the centre, the picture spans 220 to -100, the date -118 to -142 and the conclusion
    // -152 to -248, all within the card's half height of 262.
    share.imageScreenshot = &Image("Screenshot", shareRoot.transform(), {320, 320}, {0, 60});
    share.textDate = &Text("Date", shareRoot.transform(), {320, 24}, {0, -130}, 14, container);
    share.textConclusion =
        &Text("Conclusion", shareRoot.transform(), {320, 96}, {0, -200}, 16, container);
    view.shareView = &share;
    view.screenshotCameraController =
        &OffCamera<ScreenshotCameraController>("ShareCamera", shareRoot, container);
    // The share camera is a child of this root, so hiding the card switches off its camera object
    // too. The card is not under the dialog's canvas and needs its own call.
    shareRoot.SetActive(false);
    screen.canvas->SetActive(false);
    return view;
}

// Builds the capture screen: a window frame, two buttons and a flash image over the full canvas.
// Both the island's camera controller and a separate capture camera are handed to the view.
IslandShareUIView& BuildShare(Engine::Scene& scene, DIContainer& container,
                              IslandCameraController* camera) {
    Engine::GameObject& root = scene.CreateGameObject("IslandShareUIView");
    root.AddComponent<IslandShareUIViewModel>(container);
    auto& view = root.AddComponent<IslandShareUIView>();
    Screen screen = MakeScreen(root, container);
    view.uiRoot = screen.uiRoot;
    Engine::Transform& canvas = screen.canvas->transform();
    // A bare rect with no image: it marks an area of the screen for the view and draws nothing
    // itself.
    view.cameraWindow = &Rect("CameraWindow", canvas, {343, 326}, {0, 40});
    view.btnClose = &Button("Close", canvas, {40, 40}, {-150, 330}, container);
    view.btnCapture = &Button("Capture", canvas, {72, 72}, {0, -280}, container);
    view.imageFlash = &Stretched("Flash", canvas).gameObject().AddComponent<UiKit::Image>();
    view.islandCameraController = camera;
    // The capture camera hangs under the root, not the canvas, so hiding the canvas leaves its
    // object active; its camera component starts disabled.
    view.screenshotCameraController =
        &OffCamera<ScreenshotCameraController>("CaptureCamera", root, container);
    screen.canvas->SetActive(false);
    return view;
}

}  // namespace

IslandPopups::Parts IslandPopups::Build(Engine::Scene& scene, IslandUIView& islandUIView,
                                        DIContainer& container) {
    // May find nothing; the builders then get a null controller and the introduction a null
    // camera.
    IslandCameraController* camera = islandUIView.GetComponentInChildren<IslandCameraController>();
    Parts parts;
    // The island screen's canvas scale, which the introduction waits for.
    Engine::GameObject& screen = islandUIView.gameObject();
    // An existing scaler is kept, so the screen does not end up with two components driving the
    // same canvas scale.
    if (!screen.GetComponent<ResponsiveCanvasScaler>())
        screen.AddComponent<ResponsiveCanvasScaler>(container).canvasScaler =
            screen.GetComponentInChildren<UiKit::CanvasScaler>();
    parts.introduce = &BuildIntroduce(
        scene, container, camera ? camera->gameObject().GetComponent<Gfx::Camera>() : nullptr);
    parts.newInhabitant = &BuildNewInhabitant(scene, container, camera);
    parts.complete = &BuildComplete(scene, container);
    parts.share = &BuildShare(scene, container, camera);
    // The island screen receives two pop-ups as views and two as view models. All four must be
    // built before this point, since viewModel() is called on the finished views.
    islandUIView.islandIntroduceUIView = parts.introduce;
    islandUIView.newInhabitantUIViewModel = parts.newInhabitant->viewModel();
    islandUIView.islandCompleteUIView = parts.complete;
    islandUIView.islandShareUIViewModel = parts.share->viewModel();
    return parts;
}

}  // namespace Mirelo::IslandScene
