// VeloAnimator: the IAnimator component of a routed view with an animation
// state machine. Play sets the machine's int parameter "state" at once and
// returns a stream that gives the state when the state's clip reports its
// end (an "OnAnimatorComplete" event carrying the state). One play is
// pending at a time: a newer Play drops the older stream, which then never
// ends. After a clip's end the view goes back to Idle, or is deactivated
// after Close; disabling the component ends a pending play with the state
// last asked for.
#pragma once

#include <memory>
#include <string_view>

#include "platform/anim/animation_event_receiver.h"
#include "platform/anim/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/rx/subject.h"
#include "ui/views/i_animator.h"

namespace Tavrinex::Navigation {

class VeloAnimator : public Engine::Component,
                     public IAnimator,
                     public Anim::IAnimationEventReceiver {
  public:
    VeloAnimator();

    // The view's state machine; set when the view is built.
    Engine::Ref<Anim::Animator> animator;

    Rx::Observable<int> Play(int state) override;
    virtual void OnAnimatorComplete(int state);

    bool OnAnimationEvent(std::string_view functionName, int intParameter) override;
    void OnDisable() override;

  private:
    void SetAnimatorState(int state);

    int _stateHash;
    std::unique_ptr<Rx::Subject<int>> _animationSubject;
    int _currentState = -1;
};

}  // namespace Tavrinex::Navigation
