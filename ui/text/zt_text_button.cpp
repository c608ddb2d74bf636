/*
 * Forwards text, key and colour to the child label, and arranges icon and label by text direction.
 * The forwarding calls do nothing without a label. UpdateRTLLayout runs the base's layout first,
 * then derives the wanted order from the recorded scene order and the language, and moves the two
 * only when the present order differs.
 */
#include "ui/text/zt_text_button.h"

#include <exception>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/uikit/image.h"
#include "ui/text/localization_manager.h"
#include "ui/text/zt_text.h"

namespace Mirelo {

ZtTextButton::ZtTextButton() = default;

ZtTextButton::ZtTextButton(DIContainer& container)
    : ZtButton(container), _lazyLocalization(container) {}

ZtText* ZtTextButton::textComponent() {
    if (!_textComponent) _textComponent = GetComponentInChildren<ZtText>();
    return _textComponent.Get();
}

std::string ZtTextButton::text() {
    ZtText* label = textComponent();
    return label ? label->text() : std::string();
}

void ZtTextButton::SetText(const std::string& value) {
    if (ZtText* label = textComponent()) label->SetText(value);
}

void ZtTextButton::SetTextByKey(const std::string& key) {
    if (ZtText* label = textComponent()) label->SetTextByKey(key);
}

void ZtTextButton::SetTextColor(Engine::Color color) {
    if (ZtText* label = textComponent()) label->SetColor(color);
}

LocalizationManager* ZtTextButton::Localization() {
    try {
        return _lazyLocalization.Value();
    } catch (const std::exception& e) {
        Engine::Log::Error("[ZtTextButton] no localization: " + std::string(e.what()));
        return nullptr;
    }
}

void ZtTextButton::UpdateRTLLayout() {
    ZtButton::UpdateRTLLayout();
    if (!isRTLUpdateLayout) return;
    UiKit::Image* icon = iconImage();
    ZtText* label = textComponent();
    if (!icon || !label) return;
    Engine::Transform& iconTransform = icon->transform();
    Engine::Transform& labelTransform = label->transform();
    // Sibling indices can be compared and exchanged only under one parent.
    if (iconTransform.parent() != labelTransform.parent()) return;

    const int iconIndex = iconTransform.GetSiblingIndex();
    const int labelIndex = labelTransform.GetSiblingIndex();
    // Recorded once, before the first swap. Taken again after a swap, it would mistake the swapped
    // order for the scene's.
    if (!_iconFirstLeftToRight) _iconFirstLeftToRight = iconIndex < labelIndex;
    LocalizationManager* localization = Localization();
    const bool rtl = localization && localization->isRTLLanguage();
    // With the icon at 0 and the label at 1 the recorded value is true. Right to left wants false,
    // so they swap; on a repeated call the present order is already false and the method returns.
    const bool iconFirst = rtl ? !*_iconFirstLeftToRight : *_iconFirstLeftToRight;
    if ((iconIndex < labelIndex) == iconFirst) return;
    // Each takes the other's place.
    iconTransform.SetSiblingIndex(labelIndex);
    // iconIndex was read before the icon moved, since that move can itself shift the label.
    labelTransform.SetSiblingIndex(iconIndex);
}

}  // namespace Mirelo
