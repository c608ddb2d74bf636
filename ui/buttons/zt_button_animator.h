// ZtButtonAnimator: animates the plain button's states with tweens set by a
// ButtonAnimationSetting. Hovered scales the button uniformly to pressedScale
// and, joined with it, fades its canvas group to pressedAlpha; Enabled goes
// back to scale 1 and alpha 1; Disabled has no tween. Each takes the
// setting's duration, with its ease on the whole sequence, whatever the
// animated flag. Without a setting every sequence is empty (the change
// completes at the next tween update); without a canvas group nothing fades.
// Like every EaserStateAnimator it runs on unscaled time, and a release during
// the press animation animates back from where the press stopped.
#pragma once

#include <memory>

#include "platform/engine/ref.h"
#include "ui/buttons/button_animation_setting.h"
#include "ui/buttons/zt_button.h"
#include "ui/buttons/zt_button_state.h"
#include "ui/states/easer_state_animator.h"

namespace Engine {
class Transform;
}
namespace UiKit {
class CanvasGroup;
}

namespace Mirelo {

// Joins to `sequence` a linear scale of `target` to `scale` and, when `group`
// is given, a linear fade of it to `alpha`, both over `duration`. Targets are
// held by handle, so a destroyed one is left alone. Shared by the button
// animators, whose setting's ease shapes the whole sequence.
void JoinScaleAndFade(Tween::SequenceHandle& sequence, Engine::Transform& target,
                      UiKit::CanvasGroup* group, float scale, float alpha, float duration);

class ZtButtonAnimator : public EaserStateAnimator<ZtButtonState> {
  public:
    std::shared_ptr<const ButtonAnimationSetting> setting;

    // Takes the button of the object.
    void Awake() override;

  protected:
    Tween::TweenHandle CreateStateTween(std::shared_ptr<const ZtButtonState> fromState,
                                        std::shared_ptr<const ZtButtonState> toState,
                                        bool animated) override;

  private:
    ZtButton* button();
    void AddScaleAndFade(Tween::SequenceHandle& sequence, float scale, float alpha);

    Engine::Ref<ZtButton> _button;
};

}  // namespace Mirelo
