// IStateAnimator: turns a change of a component's state into an animation and
// reports, through the completion handler, the raw value of the state reached.
// UIComponent talks to its animator only through this interface.
#pragma once

#include <functional>

#include "ui/states/i_ui_component_state.h"

namespace Mirelo {

class IStateAnimator {
  public:
    using CompletionHandler = std::function<void(int rawValue)>;

    virtual ~IStateAnimator() = default;

    virtual UIComponentStatePtr GetState() const = 0;
    virtual void SetState(UIComponentStatePtr state, bool animated) = 0;
    virtual void SetCompletionHandler(CompletionHandler handler) = 0;
};

}  // namespace Mirelo
