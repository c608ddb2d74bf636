// DefaultAnimatorDelegate: the delegate of screens with DefaultUIComponentState.
// Every change activates the object before it starts; a completed Close
// deactivates it, a completed Open moves the component on to Idle, animated.
#pragma once

#include "ui/states/animator_delegate.h"
#include "ui/states/default_ui_component_state.h"

namespace Mirelo {

class DefaultAnimatorDelegate : public AnimatorDelegate<DefaultUIComponentState> {
  public:
    using AnimatorDelegate::AnimationDidComplete;
    using AnimatorDelegate::AnimationWillStart;

    void AnimationWillStart(const std::shared_ptr<const DefaultUIComponentState>& state,
                            Engine::GameObject& gameObject) override;
    void AnimationDidComplete(const std::shared_ptr<const DefaultUIComponentState>& state,
                              Engine::GameObject& gameObject) override;
};

}  // namespace Mirelo
