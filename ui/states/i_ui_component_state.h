// IUIComponentState: one named state of a state component (a screen that is
// idle, opening or closing; a button that is enabled, disabled or pressed).
// States are immutable and shared: components, animators and delegates hold
// them through UIComponentStatePtr.
#pragma once

#include <memory>
#include <string>

namespace Mirelo {

class IUIComponentState {
  public:
    virtual ~IUIComponentState() = default;

    // Unique within the state's set.
    virtual int rawValue() const = 0;
    // VeloStateAnimator plays the animation state of this name.
    virtual const std::string& name() const = 0;
};

using UIComponentStatePtr = std::shared_ptr<const IUIComponentState>;

}  // namespace Mirelo
