/*
 * Draws progress by setting the width of the fill rectangle and finds the world position of a
 * point along the bar. SetProgress stores its arguments, and Awake passes the stored pair through
 * it again to apply values given earlier. Both the sizing and the position lookup measure the
 * background through one cached rectangle.
 */
#include "ui/widgets/non_clip_progressbar.h"

#include <algorithm>

#include "core/container/di_container.h"
#include "platform/engine/transform.h"
#include "ui/screen/screen_aspect_manager.h"

namespace Mirelo {

NonClipProgressbar::NonClipProgressbar() = default;

NonClipProgressbar::NonClipProgressbar(DIContainer& container)
    : _lazyScreenAspectManager(container) {}

NonClipProgressbar::~NonClipProgressbar() = default;

void NonClipProgressbar::Awake() {
    // With no earlier call the pair is 0 and 0, which gives an empty bar.
    SetProgress(_latestValueBeforeAwake, _latestMaxBeforeAwake);
}

UiKit::RectTransform* NonClipProgressbar::BackgroundRect() {
    // Looked up on first need and kept; while there is no background the reference stays empty and
    // the next call tries again.
    if (!_lazyRectTransform)
        if (auto* background = imageBackground.Get())
            _lazyRectTransform = background->rectTransform();
    return _lazyRectTransform.Get();
}

float NonClipProgressbar::Fraction(float value, float max) {
    // Written as a negation so that a NaN maximum also gives 0.
    if (!(max > 0)) return 0;
    return std::clamp(value / max, 0.0f, 1.0f);
}

void NonClipProgressbar::SetProgress(float value, float max) {
    if (auto* background = BackgroundRect())
        if (auto* fill = imagePercentage.Get())
            if (auto* fillRect = fill->rectTransform()) {
                // A background 100 wide with padding 5 leaves 90, so 3 of 5 gives a fill of 54.
                // The lower bound of 0 keeps a padding above half the width from giving a negative
                // size.
                const float inner = std::max(0.0f, background->rect().width - 2 * padding);
                fillRect->SetSizeWithCurrentAnchors(UiKit::RectTransform::Axis::Horizontal,
                                                    Fraction(value, max) * inner);
            }
    _currentValue = value;
    if (auto* text = textPercentage.Get())
        text->SetText(Widgets::FormatRounded(value) + " / " + Widgets::FormatTruncated(max));
    _latestValueBeforeAwake = value;
    _latestMaxBeforeAwake = max;
}

Engine::Vector3 NonClipProgressbar::GetProgressScreenPosition(float value, float max) {
    auto* background = BackgroundRect();
    if (!background) return transform().position();
    const Engine::Vector3 p = background->position();
    auto* screen = _lazyScreenAspectManager.Value();
    const float ppu = screen ? screen->UnscaledPixelPerUnit() : 0;
    // Without a usable pixels-per-unit value the canvas sizes can't be converted, so the
    // background's own position is returned.
    if (!(ppu > 0)) return p;
    const Engine::Rect r = background->rect();
    const float fraction = max > 0 ? value / max : 0;
    const float x =
        p.x + (r.xMin() - r.center().x) / ppu + fraction * (r.width - 2 * padding) / ppu;
    return {x, p.y, p.z};
}

}  // namespace Mirelo
