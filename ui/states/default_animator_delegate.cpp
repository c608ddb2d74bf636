/*
 * Ties a screen's active flag to its state changes and chains Open into Idle from within the
 * completion call.
 */
#include "ui/states/default_animator_delegate.h"

namespace Mirelo {

void DefaultAnimatorDelegate::AnimationWillStart(
    const std::shared_ptr<const DefaultUIComponentState>&, Engine::GameObject& gameObject) {
    gameObject.SetActive(true);
}

void DefaultAnimatorDelegate::AnimationDidComplete(
    const std::shared_ptr<const DefaultUIComponentState>& state, Engine::GameObject& gameObject) {
    if (!state) return;
    switch (state->state()) {
        case DefaultUIComponentState::RawValue::Close:
            gameObject.SetActive(false);
            break;
        case DefaultUIComponentState::RawValue::Open:
            // This re-enters the component before Open's completion has returned, so Idle's
            // animation starts before Open is published on the bus.
            if (UIComponent* owner = component())
                owner->SetState(DefaultUIComponentState::Idle, true);
            break;
        default:
            break;
    }
}

}  // namespace Mirelo
