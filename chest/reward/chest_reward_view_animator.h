// ChestRewardViewAnimator: the reveal screen's animator, built in code. The
// view plays a state by number (IAnimator); the animator sets it on the
// screen's UIComponent, so the screen's delegate sees every change as it
// would an authored clip's, and animates it as the component's state
// animator: the canvas group fades in on Open and out on Close, the other
// states end at the next tween update. Play gives the state once its
// animation has ended; a newer change kills the running one, whose stream
// then never ends. A number outside the screen's states, or a screen without
// its UIComponent, gives the number at once. Main thread only.
#pragma once

#include <memory>

#include "chest/reward/chest_reward_ui_component_state.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"
#include "ui/states/easer_state_animator.h"
#include "ui/views/i_animator.h"

namespace Mirelo::ChestScene {

class ChestRewardViewAnimator : public EaserStateAnimator<ChestRewardUIComponentState>,
                                public Tavrinex::Navigation::IAnimator {
  public:
    float fadeSeconds = 0.25f;

    Rx::Observable<int> Play(int state) override;

  protected:
    Tween::TweenHandle CreateStateTween(
        std::shared_ptr<const ChestRewardUIComponentState> fromState,
        std::shared_ptr<const ChestRewardUIComponentState> toState, bool animated) override;

  private:
    void Reached(int state);

    std::unique_ptr<Rx::Subject<int>> _played;
    int _playing = -1;
};

}  // namespace Mirelo::ChestScene
