/*
 * Holds the values a canvas folds into the drawing and hit testing of a subtree. Only enabling and
 * disabling mark the hierarchy changed.
 */
#include "platform/uikit/canvas_group.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/uikit/ui_system.h"

namespace UiKit {

void CanvasGroup::SetAlpha(float value) {
    // std::clamp would let NaN through, since every comparison with it is false.
    if (std::isnan(value)) {
        Engine::Log::Error("[UiKit] CanvasGroup of '" + name() + "': alpha refused, not a number");
        return;
    }
    _alpha = std::clamp(value, 0.0f, 1.0f);
}

std::optional<float> CanvasGroup::GetAnimatedFloat(std::string_view property) const {
    if (property == "m_Alpha") return _alpha;
    return std::nullopt;
}

bool CanvasGroup::SetAnimatedFloat(std::string_view property, float value) {
    if (property != "m_Alpha") return false;
    SetAlpha(value);
    // True means the property is known, even when SetAlpha refused the value.
    return true;
}

void CanvasGroup::OnEnable() {
    UiSystem::MarkHierarchyChanged();
}

void CanvasGroup::OnDisable() {
    UiSystem::MarkHierarchyChanged();
}

}  // namespace UiKit
