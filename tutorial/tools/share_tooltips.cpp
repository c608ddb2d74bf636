/*
 * Builds the share tooltip in code when its template is needed, instead of loading a stored
 * layout. The root carries the bubble, two children carry the arrow and the label, and the button
 * is added last because it points at the components made before it.
 */
#include "tutorial/tools/share_tooltips.h"

#include <string>

#include "core/container/di_container.h"
#include "platform/engine/game_object.h"
#include "platform/engine/template_registry.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/text_component.h"
#include "ui/text/zt_text.h"
#include "ui/text/zt_text_button.h"

namespace Mirelo::Tutorial::Tools {

namespace {

constexpr Engine::Vector2 kBubbleSize{240, 48};
constexpr float kArrowSize = 12;
// Space between the share button's bottom edge and the arrow's tip.
constexpr float kGap = 4;

void Build(Engine::GameObject& root, DIContainer* container) {
    DIContainer& services = container ? *container : DIContainer::instance();

    // Hangs below the parent's bottom edge, centred.
    auto& rect = root.AddComponent<UiKit::RectTransform>();
    rect.SetAnchors({0.5f, 0}, {0.5f, 0});
    // With the pivot on its own top edge, the bubble's anchored y is the distance from the
    // parent's bottom edge to the bubble's top.
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta(kBubbleSize);
    rect.SetAnchoredPosition({0, -(kGap + kArrowSize / 2)});
    root.AddComponent<UiKit::CanvasGroup>();
    auto& bubble = root.AddComponent<UiKit::Image>();

    Engine::GameObject& arrow = Engine::GameObject::Create("Arrow", &root.transform());
    auto& arrowRect = arrow.AddComponent<UiKit::RectTransform>();
    arrowRect.SetAnchors({0.5f, 1}, {0.5f, 1});
    arrowRect.SetSizeDelta({kArrowSize, kArrowSize});
    arrowRect.SetAnchoredPosition({0, 0});
    // Turning the square by 45 degrees makes one of its corners point up.
    arrowRect.SetLocalEulerAngles({0, 0, 45});
    auto& arrowImage = arrow.AddComponent<UiKit::Image>();

    Engine::GameObject& label = Engine::GameObject::Create("Label", &root.transform());
    auto& labelRect = label.AddComponent<UiKit::RectTransform>();
    // The label stretches with the bubble, less the insets below: at 240 by 48 it gets 216 by 40
    // for its text.
    labelRect.SetAnchors({0, 0}, {1, 1});
    labelRect.SetOffsetMin({12, 4});
    labelRect.SetOffsetMax({-12, -4});
    auto& renderer = label.AddComponent<UiKit::TextComponent>();
    renderer.SetFontSize(14);
    renderer.SetAlignment(UiKit::TextAlignment::MiddleCenter);
    auto& text = label.AddComponent<ZtText>(services);

    auto& button = root.AddComponent<ZtTextButton>(services);
    button._backgroundImage = &bubble;
    button._iconImage = &arrowImage;
    button._textComponent = &text;
}

}  // namespace

// Only the pointer is captured. A null one is resolved in Build, so registering does not touch the
// process-wide container.
void ShareTooltips::Register(DIContainer* container) {
    Engine::TemplateRegistry::Register(
        std::string(kResourcePath),
        [container](Engine::GameObject& root) { Build(root, container); });
}

}  // namespace Mirelo::Tutorial::Tools
