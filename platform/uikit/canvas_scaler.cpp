/*
 * Turns a screen size into a scale factor and pushes setting changes to the canvases on the same
 * object. Each setter that accepts its value ends in Changed, which has those canvases place their
 * rects again at once.
 */
#include "platform/uikit/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/uikit/canvas.h"

namespace UiKit {

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
    _mode = mode;
    Changed();
}

void CanvasScaler::SetScaleFactor(float value) {
    _scaleFactor = value;
    Changed();
}

void CanvasScaler::SetReferenceResolution(Engine::Vector2 value) {
    // Written as negated comparisons so that NaN is refused too; ComputeScaleFactor divides by
    // both sides.
    if (!(value.x > 0) || !(value.y > 0) || !std::isfinite(value.x) || !std::isfinite(value.y)) {
        Engine::Log::Error("[UiKit] CanvasScaler of '" + name() +
                           "': reference resolution refused, both sides must be positive");
        return;
    }
    _referenceResolution = value;
    Changed();
}

void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode) {
    _matchMode = mode;
    Changed();
}

void CanvasScaler::SetMatchWidthOrHeight(float value) {
    if (std::isnan(value)) return;
    _match = std::clamp(value, 0.0f, 1.0f);
    Changed();
}

void CanvasScaler::SetReferencePixelsPerUnit(float value) {
    if (!(value > 0) || !std::isfinite(value)) {
        Engine::Log::Error("[UiKit] CanvasScaler of '" + name() +
                           "': reference pixels per unit refused, it must be positive");
        return;
    }
    _referencePixelsPerUnit = value;
    Changed();
}

float CanvasScaler::ComputeScaleFactor(Engine::Vector2 screen) const {
    if (_mode == ScaleMode::ConstantPixelSize) return _scaleFactor;
    const float sx = screen.x / _referenceResolution.x;
    const float sy = screen.y / _referenceResolution.y;
    switch (_matchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            // A screen side of zero has no finite logarithm; the canvas reads the 0 returned here
            // as 1.
            if (!(sx > 0) || !(sy > 0)) return 0;
            const float logWidth = std::log2(sx);
            const float logHeight = std::log2(sy);
            // Mixing logarithms makes doubling one side and halving the other cancel out at a
            // match of 0.5. With a reference of 800x600 and a screen of 1600x600, sx is 2 and sy
            // is 1, so the logs 1 and 0 mix to 0.5 and the factor is about 1.41.
            return std::exp2(logWidth + (logHeight - logWidth) * _match);
        }
        case ScreenMatchMode::Expand:
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
    }
    return 1;
}

void CanvasScaler::OnEnable() {
    Changed();
}

void CanvasScaler::OnDisable() {
    Changed();
}

void CanvasScaler::Changed() {
    if (!gameObject().activeInHierarchy()) return;
    for (Canvas* c : gameObject().GetComponents<Canvas>())
        if (c->isActiveAndEnabled()) c->UpdateRootRect();
}

}  // namespace UiKit
