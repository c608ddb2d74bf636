/*
 * Selects a state by writing its raw value to the machine when layer 0 knows its name, and
 * otherwise calls the completion handler directly, which therefore has to be set before SetState.
 */
#include "ui/states/velo_state_animator.h"

#include "platform/anim/animator_hash.h"
#include "platform/engine/game_object.h"

namespace Mirelo {

void VeloStateAnimator::Awake() {
    _animator = GetComponent<Anim::Animator>();
}

void VeloStateAnimator::SetState(UIComponentStatePtr state, bool animated) {
    _componentState = state;
    if (!_animator) _animator = GetComponent<Anim::Animator>();
    if (!state) return;
    Anim::Animator* animator = _animator.Get();
    if (animator && animator->HasState(0, Anim::StringToHash(state->name()))) {
        animator->SetInteger(kStateParameter, state->rawValue());
        // Written on each machine change, so an earlier 1000 does not carry over.
        animator->SetSpeed(animated ? 1.0f : kUnanimatedSpeed);
        return;
    }
    if (_action) _action(state->rawValue());
}

}  // namespace Mirelo
