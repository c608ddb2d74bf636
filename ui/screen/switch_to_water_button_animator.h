// The animators of the sunrise buttons. Golden and Enabled recolour the
// button at once (golden: yellow background, dark icons and label; enabled:
// translucent white background, deep sunrise icons and label) and animate
// scale and canvas alpha back to 1; Hovered animates to the setting's pressed
// look; Disabled has no tween. Without a setting every sequence is empty and
// nothing is recoloured. Like every EaserStateAnimator they run on unscaled
// time.
#pragma once

#include <memory>

#include "platform/engine/ref.h"
#include "platform/tween/tween.h"
#include "ui/buttons/button_animation_setting.h"
#include "ui/screen/switch_to_water_button.h"
#include "ui/states/easer_state_animator.h"

namespace Mirelo {

class SunriseButtonAnimator : public EaserStateAnimator<SwitchToWaterButtonState> {
  public:
    std::shared_ptr<const ButtonAnimationSetting> setting;

  protected:
    Tween::TweenHandle CreateStateTween(std::shared_ptr<const SwitchToWaterButtonState> fromState,
                                        std::shared_ptr<const SwitchToWaterButtonState> toState,
                                        bool animated) final;

    // The colours of the golden (true) or enabled (false) look.
    virtual void Recolour(bool golden) = 0;
    virtual ZtButtonBase* button() = 0;

  private:
    void AddScaleAndFade(Tween::SequenceHandle& sequence, float scale, float alpha);
};

class SwitchToWaterButtonAnimator : public SunriseButtonAnimator {
  protected:
    void Recolour(bool golden) override;
    ZtButtonBase* button() override;

  private:
    Engine::Ref<SwitchToWaterButton> _button;
};

class TreasureButtonAnimator : public SunriseButtonAnimator {
  protected:
    void Recolour(bool golden) override;
    ZtButtonBase* button() override;

  private:
    Engine::Ref<TreasureButton> _button;
};

}  // namespace Mirelo
