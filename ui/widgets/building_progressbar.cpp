/*
 * Paints the bar from a value and a maximum, and pulses its arrow separately. Both Init forms go
 * through SetProgress, which sets fill, arrow colour and count in one step; the longer one then
 * dresses the item icon. The pulse is not started there: Start subscribes to the base bar's signal
 * for reaching the maximum, and each signal starts a tween on the main thread. Scene references
 * are checked before use, so a bar may lack any of these parts.
 */
#include "ui/widgets/building_progressbar.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "platform/engine/transform.h"
#include "platform/gfx/material.h"
#include "platform/gfx/sprite.h"
#include "platform/tween/tween.h"
#include "ui/theme/colors.h"

namespace Mirelo {

BuildingProgressbar::BuildingProgressbar() = default;

BuildingProgressbar::~BuildingProgressbar() = default;

void BuildingProgressbar::Start() {
    Progressbar::Start();
    _subscriptions.Add(PercentageDidReachMax().ObserveOnMainThread().Subscribe(
        [this](Rx::Unit) { PulseArrow(); }));
}

void BuildingProgressbar::OnDestroy() {
    // The tween's callbacks write to this object, so it is stopped before the base class tears
    // down.
    _arrowTween.Kill(false);
    Progressbar::OnDestroy();
}

void BuildingProgressbar::PulseArrow() {
    // Stops a pulse still running, so that two tweens never write _arrowScale together.
    _arrowTween.Kill(false);
    Engine::Ref<Engine::GameObject> arrow = rootArrow;
    // Completion puts _arrowScale back to 0, so the next pulse starts from the beginning. Unscaled
    // time keeps the arrow moving while the game's time scale is 0.
    _arrowTween = Tween::To([this] { return _arrowScale; },
                            [this, arrow](float x) {
                                _arrowScale = x;
                                // Half a sine wave grows and shrinks the arrow in one tween: the
                                // scale is 1 at x = 0, 1.5 at x = 0.5 and 1 again at x = 1.
                                const float s =
                                    1 + kArrowPulse * std::sin(std::numbers::pi_v<float> * x);
                                if (arrow) arrow->transform().SetLocalScale({s, s, s});
                            },
                            1.0f, arrowDuration)
                      .SetEase(arrowEase)
                      .SetUpdate(Tween::UpdateType::Unscaled)
                      .SetLink(gameObject())
                      .OnComplete([this] { _arrowScale = 0; });
}

void BuildingProgressbar::SetProgress(float value, float max) {
    _currentValue = value;
    // A maximum of 0 is never full and gives an empty fill, which also avoids the division. The
    // unrounded value decides: 9.6 of 10 reads as 10 but fills 0.96 and keeps the unfilled colour.
    const bool full = max > 0 && value / max >= 1;
    if (auto* fill = imagePercentage.Get())
        fill->SetFillAmount(full ? 1 : (max > 0 ? value / max : 0));
    if (auto* arrow = imageArrow.Get())
        arrow->SetColor(Widgets::ToColor(full ? _filledColor : _unfilledColor));
    if (auto* text = textPercentage.Get())
        text->SetText("<size=14><b>" + Widgets::FormatRounded(value) + "</b></size> <size=12>/ " +
                      Widgets::FormatGeneral(max) + "</size>");
}

void BuildingProgressbar::Init(float current, float max) {
    if (auto* item = rootItem.Get()) item->gameObject().SetActive(enableWithItem);
    SetProgress(current, max);
}

void BuildingProgressbar::Init(float current, float max, std::shared_ptr<Gfx::Sprite> itemImage,
                               bool isUnlocked) {
    // Done before the icon is looked up, so a bar without an icon still shows its progress.
    Init(current, max);
    auto* icon = imageItem.Get();
    if (!icon) return;
    icon->SetSprite(std::move(itemImage));
    // One collected piece is enough to show the item in full colour even while it is locked.
    // Clearing the material removes a tint left by an earlier Init.
    if (current > 0 || isUnlocked) {
        icon->SetMaterial(nullptr);
        icon->SetColor(Widgets::ToColor(Colors::GetGeneralColor("white_alpha", "1000")));
    } else {
        icon->SetMaterial(tintMaterial);
        icon->SetColor(Widgets::ToColor(Colors::GetGeneralColor("secondary_gray", "500")));
    }
}

void BuildingProgressbar::Clear() {
    // Only the sprite goes; material, colour and count stay until the next Init.
    if (auto* icon = imageItem.Get()) icon->SetSprite(nullptr);
}

void BuildingProgressbar::SetBorderColor(Gfx::Color32 color) {
    if (auto* border = imageBorder.Get()) border->SetColor(Widgets::ToColor(color));
    if (auto* border = imageArrorBorder.Get()) border->SetColor(Widgets::ToColor(color));
}

void BuildingProgressbar::SetItemBackground(Gfx::Color32 color) {
    if (auto* item = rootItem.Get()) item->SetColor(Widgets::ToColor(color));
}

void BuildingProgressbar::SetArrowColor(Gfx::Color32 unfilled, Gfx::Color32 filled) {
    _unfilledColor = unfilled;
    _filledColor = filled;
}

}  // namespace Mirelo
