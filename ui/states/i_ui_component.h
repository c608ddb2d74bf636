// IUIComponent: something whose appearance is one of a set of named states.
#pragma once

#include "ui/states/i_ui_component_state.h"

namespace Mirelo {

class IUIComponent {
  public:
    virtual ~IUIComponent() = default;

    // Any state class converts: SetState(DefaultUIComponentState::Open, true).
    virtual void SetState(UIComponentStatePtr state, bool animated) = 0;
};

}  // namespace Mirelo
