// IUIAnimatorDelegate: told before each state change of the component on its
// object starts and after it completes; it activates or deactivates objects
// and chains follow-up states. The object passed is the component's own.
#pragma once

#include "ui/states/i_ui_component_state.h"

namespace Engine {
class GameObject;
}

namespace Mirelo {

class IUIAnimatorDelegate {
  public:
    virtual ~IUIAnimatorDelegate() = default;

    virtual void AnimationWillStart(const UIComponentStatePtr& state,
                                    Engine::GameObject& gameObject) = 0;
    virtual void AnimationDidComplete(const UIComponentStatePtr& state,
                                      Engine::GameObject& gameObject) = 0;
};

}  // namespace Mirelo
