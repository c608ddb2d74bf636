/*
 * Builds the tween that takes a sunrise button to a new state. CreateStateTween looks only at the
 * target state, and the two subclasses supply the button and the images to recolour. Golden and
 * Enabled set their colours and return to full scale and alpha; Hovered goes to the pressed scale
 * and alpha.
 */
#include "ui/screen/switch_to_water_button_animator.h"

#include "platform/engine/transform.h"
#include "platform/uikit/canvas_group.h"
#include "ui/buttons/zt_button_animator.h"
#include "ui/screen/color_scheme.h"

namespace Mirelo {

namespace {

// An image that is not assigned is skipped.
void Paint(const Engine::Ref<UiKit::Image>& image, Gfx::Color32 color) {
    if (UiKit::Image* target = image.Get()) target->SetColor(ColorScheme::ToColor(color));
}

}  // namespace

Tween::TweenHandle SunriseButtonAnimator::CreateStateTween(
    std::shared_ptr<const SwitchToWaterButtonState>,
    std::shared_ptr<const SwitchToWaterButtonState> toState, bool) {
    Tween::SequenceHandle sequence = Tween::Sequence();
    // Without settings or a target the sequence stays empty. AddScaleAndFade reads the settings
    // unchecked and relies on this guard.
    if (!setting || !toState) return sequence;
    switch (toState->state()) {
        case SwitchToWaterButtonState::RawValue::Golden:
            // Colours change at once while the tween is being built, not as it plays.
            Recolour(true);
            AddScaleAndFade(sequence, 1, 1);
            break;
        case SwitchToWaterButtonState::RawValue::Enabled:
            Recolour(false);
            AddScaleAndFade(sequence, 1, 1);
            break;
        case SwitchToWaterButtonState::RawValue::Hovered:
            // No recolouring here, so a golden button stays golden while hovered.
            AddScaleAndFade(sequence, setting->pressedScale, setting->pressedAlpha);
            break;
        default:
            break;
    }
    sequence.SetEase(setting->ease);
    return sequence;
}

void SunriseButtonAnimator::AddScaleAndFade(Tween::SequenceHandle& sequence, float scale,
                                            float alpha) {
    ZtButtonBase* owner = button();
    // The component's own canvas group is used only when no button is found.
    UiKit::CanvasGroup* group = owner ? owner->canvasGroup() : GetComponent<UiKit::CanvasGroup>();
    JoinScaleAndFade(sequence, transform(), group, scale, alpha, setting->duration);
}

ZtButtonBase* SwitchToWaterButtonAnimator::button() {
    if (!_button) _button = GetComponent<SwitchToWaterButton>();
    return _button.Get();
}

void SwitchToWaterButtonAnimator::Recolour(bool golden) {
    // The cast holds because button() looks up exactly this type.
    auto* owner = static_cast<SwitchToWaterButton*>(button());
    if (!owner) return;
    // Level 8 is an alpha of 204, level 6 one of 153.
    const Gfx::Color32 background =
        golden ? ColorScheme::SECONDARY_YELLOW_30 : ColorScheme::WHITE_ALPHA(8);
    const Gfx::Color32 content =
        golden ? ColorScheme::BLACK_ALPHA(6) : ColorScheme::SUNRISE_PRIMARY_DEEP;
    Paint(owner->imageBackground, background);
    Paint(owner->imageLeftIcon, content);
    if (ZtText* label = owner->textCenterText.Get()) label->SetColor(ColorScheme::ToColor(content));
    Paint(owner->imageRightIcon, content);
}

ZtButtonBase* TreasureButtonAnimator::button() {
    if (!_button) _button = GetComponent<TreasureButton>();
    return _button.Get();
}

void TreasureButtonAnimator::Recolour(bool golden) {
    auto* owner = static_cast<TreasureButton*>(button());
    if (!owner) return;
    Paint(owner->imageBackground,
          golden ? ColorScheme::SECONDARY_YELLOW_30 : ColorScheme::WHITE_ALPHA(8));
    Paint(owner->imageIcon,
          golden ? ColorScheme::BLACK_ALPHA(6) : ColorScheme::SUNRISE_PRIMARY_DEEP);
}

}  // namespace Mirelo
