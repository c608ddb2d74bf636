// ScreenFadeAnimator: the screen-root animator that fades the canvas group on
// its own object, in on Open and out on Close (at once when not animated);
// Idle changes nothing. Without a canvas group every change just completes.
#pragma once

#include <memory>

#include "platform/tween/tween_handle.h"
#include "ui/states/default_ui_component_state.h"
#include "ui/states/easer_state_animator.h"

namespace Mirelo::Utility {

class ScreenFadeAnimator : public EaserStateAnimator<DefaultUIComponentState> {
  public:
    float fadeSeconds = 0.25f;

  protected:
    Tween::TweenHandle CreateStateTween(std::shared_ptr<const DefaultUIComponentState> fromState,
                                        std::shared_ptr<const DefaultUIComponentState> toState,
                                        bool animated) override;
};

}  // namespace Mirelo::Utility
