/*
 * Assembles the mascot's stage as a tree of objects under the given root and wires it to the view.
 * The gradient hangs directly from the root, while backdrop, character and bubbles hang from one
 * stage object, so the animator can scale those together and leave the gradient alone. Build
 * creates the objects first, then puts view model, animator and view on the root, and last hands
 * the view plain pointers to the pieces. The bubbles come from a shared template that differs only
 * in the component type and the side of the arrow. Outfit content is not loaded here; the stage
 * only offers the parents for it.
 */
#include "home/mascot/mascot_stage.h"

#include <string>

#include "home/mascot/mascot_prefabs.h"
#include "home/mascot/mascot_view.h"
#include "home/mascot/mascot_view_dialogue_down.h"
#include "home/mascot/mascot_view_dialogue_up.h"
#include "home/outfit/outfit_ui_view_model.h"
#include "platform/anim/animator.h"
#include "platform/engine/game_object.h"
#include "platform/gfx/scene/mesh_filter.h"
#include "platform/gfx/scene/mesh_renderer.h"
#include "platform/physics2d/pointer_collider_dispatcher.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/rounded_corners.h"
#include "platform/uikit/text_component.h"
#include "ui/buttons/zt_button.h"
#include "ui/screen/gradient_background.h"
#include "ui/text/text_sizer.h"
#include "ui/text/zt_text.h"
#include "ui/widgets/ui_camera_auto_binder.h"

namespace Mirelo::HomeScene {

namespace {

// Used both as the object's name and as the path the stage animator looks up from the root. The
// two must stay equal, or the animator would have no object to scale.
constexpr const char* kStageName = "Stage";

// Creates the object with a RectTransform as its transform from the start, which is why Of can be
// dereferenced straight away.
UiKit::RectTransform& Rect(const std::string& name, Engine::Transform& parent,
                           Engine::Vector2 size) {
    Engine::GameObject& go = Engine::GameObject::Create<UiKit::RectTransform>(name, &parent);
    auto& rect = *UiKit::RectTransform::Of(go);
    rect.SetSizeDelta(size);
    return rect;
}

// Builds one bubble with its background, button, arrow, two chat dots and label, and stores a
// pointer to each in the bubble's fields. The pointers do not own anything: the parts live on the
// bubble's own object or on its children.
template <class Bubble>
Bubble& MakeBubble(const std::string& name, Engine::Transform& parent, DIContainer& container,
                   bool arrowOnTop) {
    UiKit::RectTransform& rect = Rect(name, parent, {120, 40});
    // The pivot is the middle of the bottom edge, so a change of height moves the top edge and
    // leaves the bottom in place.
    rect.SetPivot({0.5f, 0});
    Engine::GameObject& go = rect.gameObject();
    auto& background = go.AddComponent<UiKit::Image>();
    // GeneralSprite returns null when the sheet has no such sprite, so the background may be left
    // without one.
    background.SetSprite(MascotPrefabs::GeneralSprite("panel"));
    auto& corners = go.AddComponent<UiKit::RoundedCorners>();
    auto& button = go.AddComponent<ZtButton>(container);
    auto& bubble = go.AddComponent<Bubble>(container);
    bubble.dialogueRT = &rect;
    bubble.imageDialogueBackground = &background;
    bubble.roundedCorners = &corners;
    bubble.btnDialogue = &button;

    UiKit::RectTransform& arrow = Rect(name + "Arrow", rect, {16, 8});
    // Anchor and pivot are opposites, so the arrow lies outside the bubble and touches its edge.
    // With arrowOnTop false the anchor is y 0 and the pivot y 1: the arrow's top meets the
    // bubble's bottom and its 8 units hang below. With true it stands on the top edge.
    arrow.SetAnchors({0.5f, arrowOnTop ? 1.0f : 0.0f}, {0.5f, arrowOnTop ? 1.0f : 0.0f});
    arrow.SetPivot({0.5f, arrowOnTop ? 0.0f : 1.0f});
    bubble.dialogueArrowRT = &arrow;
    bubble.imageDialogueArrow = &arrow.gameObject().AddComponent<UiKit::Image>();
    UiKit::RectTransform& chatUp = Rect(name + "ChatUp", rect, {8, 8});
    // Pinned to the top left corner; the other dot is pinned to the bottom right, so both follow
    // their corners when the bubble is resized.
    chatUp.SetAnchors({0, 1}, {0, 1});
    bubble.imageDialogueChatUp = &chatUp.gameObject().AddComponent<UiKit::Image>();
    UiKit::RectTransform& chatDown = Rect(name + "ChatDown", rect, {8, 8});
    chatDown.SetAnchors({1, 0}, {1, 0});
    bubble.imageDialogueChatDown = &chatDown.gameObject().AddComponent<UiKit::Image>();

    UiKit::RectTransform& textRect = Rect(name + "Text", rect, {100, 20});
    auto& label = textRect.gameObject().AddComponent<UiKit::TextComponent>();
    label.SetAlignment(UiKit::TextAlignment::MiddleCenter);
    auto& text = textRect.gameObject().AddComponent<ZtText>(container);
    text.autoSetTextByKey = false;
    bubble.textDialogue = &text;
    bubble.textRT = &textRect;
    bubble.textSizer = &textRect.gameObject().AddComponent<TextSizer>();
    // Done after the wiring, so the bubble stays hidden until something activates it.
    go.SetActive(false);
    return bubble;
}

}  // namespace

// Creates and adds without looking for earlier parts, so a second call on the same root would make
// a second object named "Stage" and leave the animator's path ambiguous.
MascotStage::Parts MascotStage::Build(Engine::GameObject& root, DIContainer& container,
                                      OutfitUIViewModel* outfits) {
    Parts parts;
    Engine::GameObject& background =
        Engine::GameObject::Create("MascotBackground", &root.transform());
    // Depth runs from back to front: gradient at 5, backdrop at 0.1, character at 0 and bubbles at
    // -0.1. Keep this order when moving a piece, or one layer will cover another.
    background.transform().SetLocalPosition({0, 0, 5});
    // The gradient draws its quad through these two.
    background.AddComponent<Gfx::MeshFilter>();
    background.AddComponent<Gfx::MeshRenderer>();
    auto& gradient = background.AddComponent<GradientBackground>(container);

    Engine::GameObject& stage = Engine::GameObject::Create(kStageName, &root.transform());
    Engine::GameObject& themes = Engine::GameObject::Create("Theme", &stage.transform());
    themes.transform().SetLocalPosition({0, 0, 0.1f});
    Engine::GameObject& mascots = Engine::GameObject::Create("Mascot", &stage.transform());

    Engine::GameObject& canvasObject =
        Engine::GameObject::Create<UiKit::RectTransform>("Bubbles", &stage.transform());
    canvasObject.transform().SetLocalPosition({0, 0, -0.1f});
    auto& canvas = canvasObject.AddComponent<UiKit::Canvas>();
    // World space keeps the canvas a part of the scene, so the bubbles take the stage's scale as
    // it shows and hides.
    canvas.SetRenderMode(UiKit::RenderMode::WorldSpace);
    canvasObject.AddComponent<UICameraAutoBinder>();
    auto& down = MakeBubble<MascotViewDialogueDown>("DialogueDown", canvasObject.transform(),
                                                    container, false);
    auto& up =
        MakeBubble<MascotViewDialogueUp>("DialogueUp", canvasObject.transform(), container, false);

    parts.viewModel = &root.AddComponent<MascotViewModel>(container);
    // Must be on the same object as the MascotView, because the controller calls
    // OnAnimationCompleted there when a show or hide ends.
    auto& animator = root.AddComponent<Anim::Animator>(MascotPrefabs::StageController(kStageName));
    parts.view = &root.AddComponent<MascotView>(container);
    MascotView& view = *parts.view;
    // These fields are filled after the component was added, so the view has none of them while it
    // is being constructed.
    view.animator = &animator;
    view.mascotScene = &stage;
    view.mascotParent = &mascots.transform();
    view.themeParent = &themes.transform();
    view.dialogueDown = &down;
    view.dialogueUp = &up;
    view._gradientBackground = &gradient;
    view._outfitUIViewModel = outfits;
    // The character hears the pointer through its collider, cast from the
    // main camera unless another camera was chosen.
    Physics2D::PointerColliderDispatcher& pointer = Physics2D::PointerColliderDispatcher::Current();
    if (!pointer.hasCamera()) pointer.UseMainCamera();
    // Both pointers refer to components of root and are valid only as long as it lives.
    return parts;
}

}  // namespace Mirelo::HomeScene
