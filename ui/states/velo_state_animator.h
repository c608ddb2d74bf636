// VeloStateAnimator: a state animator that drives the animation state machine
// (Anim::Animator) on its own object. For a state the machine's layer 0 has
// (by name), it sets the int parameter "state" to the raw value and the speed
// to 1, or to 1000 for a change that is not animated (the clip still plays,
// only faster), and reports nothing itself: the state's clip must end with an
// animation event "OnAnimatorComplete" carrying the raw value, which reaches
// the UIComponent on the same object. For a state the machine lacks (or with
// no machine at all) it reports the completion at once, inside SetState.
//
// The machine is taken at wake and again in SetState while missing.
#pragma once

#include "platform/anim/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "ui/states/i_state_animator.h"

namespace Mirelo {

class VeloStateAnimator : public Engine::Component, public IStateAnimator {
  public:
    static constexpr const char* kStateParameter = "state";
    static constexpr float kUnanimatedSpeed = 1000;

    UIComponentStatePtr GetState() const override { return _componentState; }
    void SetState(UIComponentStatePtr state, bool animated) override;
    void SetCompletionHandler(CompletionHandler handler) override { _action = std::move(handler); }

    void Awake() override;

  private:
    UIComponentStatePtr _componentState;
    CompletionHandler _action;
    Engine::Ref<Anim::Animator> _animator;
};

}  // namespace Mirelo
