// ChestViewAnimator: the open and close animation of a chest screen built in
// code: its canvas group fades in on Open and out on Close, after which the
// object is deactivated, as an authored close clip would. Other states end at
// once. A newer Play kills the running fade; its stream then ends with no
// value. Main thread only.
#pragma once

#include "platform/engine/component.h"
#include "platform/rx/observable.h"
#include "platform/tween/tween_handle.h"
#include "ui/views/i_animator.h"

namespace Mirelo::ChestScene {

class ChestViewAnimator : public Engine::Component, public Tavrinex::Navigation::IAnimator {
  public:
    float fadeSeconds = 0.25f;

    Rx::Observable<int> Play(int state) override;
    void OnDestroy() override;

  private:
    Tween::TweenHandle _current;
};

}  // namespace Mirelo::ChestScene
