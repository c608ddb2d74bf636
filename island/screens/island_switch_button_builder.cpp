/*
 * Builds the switch-island button as a small tree: a background image on the root, with an icon
 * and a label as its children. The text button on the root is then pointed at all three, and the
 * caller gets the parts it needs to drive it. No text or colour is set here.
 */
#include "island/screens/island_switch_button_builder.h"

#include "core/container/di_container.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/text_component.h"
#include "ui/text/zt_text.h"
#include "ui/text/zt_text_button.h"

namespace Mirelo::IslandScene {

namespace {

constexpr Engine::Vector2 kSize{140, 44};
constexpr float kBottomMargin = 24;

UiKit::RectTransform& Rect(const char* name, Engine::Transform& parent, Engine::Vector2 size,
                           Engine::Vector2 position) {
    Engine::GameObject& go = Engine::GameObject::Create<UiKit::RectTransform>(name, &parent);
    auto& rect = *UiKit::RectTransform::Of(go);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

}  // namespace

IslandSwitchButtonBuilder::Parts IslandSwitchButtonBuilder::Build(Engine::GameObject& hud, DIContainer& container) {
    // Anchor and pivot both sit at the bottom centre, so the y position is the gap between the
    // HUD's lower edge and the button's.
    UiKit::RectTransform& rect = Rect("SwitchIsland", hud.transform(), kSize, {0, kBottomMargin});
    rect.SetAnchors({0.5f, 0}, {0.5f, 0});
    rect.SetPivot({0.5f, 0});
    auto& background = rect.gameObject().AddComponent<UiKit::Image>();
    // The location icon before the island's label.
    auto& icon = Rect("Icon", rect, {20, 20}, {-kSize.x * 0.35f, 0})
                     .gameObject()
                     .AddComponent<UiKit::Image>();
    // Icon and label ignore raycasts, so a tap on them reaches the background behind.
    icon.SetRaycastTarget(false);
    // With centred anchors the label is 91 wide and spans -33.5 to 57.5, clear of the icon, which
    // ends at -39.
    UiKit::RectTransform& labelRect = Rect("Label", rect, {kSize.x * 0.65f, kSize.y}, {12, 0});
    auto& label = labelRect.gameObject().AddComponent<UiKit::TextComponent>();
    label.SetFontSize(16);
    label.SetAlignment(UiKit::TextAlignment::MiddleCenter);
    label.SetRaycastTarget(false);
    auto& text = labelRect.gameObject().AddComponent<ZtText>(container);
    // The label's text is the island's name, set later from code, not from a key of its own.
    text.autoSetTextByKey = false;
    auto& button = rect.gameObject().AddComponent<ZtTextButton>(container);
    button._backgroundImage = &background;
    button._iconImage = &icon;
    button._textComponent = &text;
    return {&button, &text, &icon.transform()};
}

}  // namespace Mirelo::IslandScene
