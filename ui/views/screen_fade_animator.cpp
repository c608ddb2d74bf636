/*
 * Turns a state change into an alpha change of the canvas group on the same object: 1 for Open, 0
 * for Close. An empty handle means there is nothing to wait for, either because nothing changes or
 * because the alpha was set directly.
 */
#include "ui/views/screen_fade_animator.h"

#include "platform/engine/ref.h"
#include "platform/tween/tween.h"
#include "platform/uikit/canvas_group.h"

namespace Mirelo::Utility {

Tween::TweenHandle ScreenFadeAnimator::CreateStateTween(
    std::shared_ptr<const DefaultUIComponentState>,
    std::shared_ptr<const DefaultUIComponentState> toState, bool animated) {
    auto* group = GetComponent<UiKit::CanvasGroup>();
    if (!group || !toState) return {};
    float target;
    switch (static_cast<DefaultUIComponentState::RawValue>(toState->rawValue())) {
        case DefaultUIComponentState::RawValue::Open:
            target = 1;
            break;
        case DefaultUIComponentState::RawValue::Close:
            target = 0;
            break;
        default:
            return {};
    }
    if (!animated) {
        group->SetAlpha(target);
        return {};
    }
    // The group can be destroyed during the fade, so both callbacks check the reference: reads
    // then give 0 and writes do nothing.
    auto ref = Engine::Ref<UiKit::CanvasGroup>(group);
    return Tween::To([ref] { return ref.Get() ? ref.Get()->alpha() : 0.0f; },
                     [ref](float v) {
                         if (UiKit::CanvasGroup* g = ref.Get()) g->SetAlpha(v);
                     },
                     target, fadeSeconds);
}

}  // namespace Mirelo::Utility
