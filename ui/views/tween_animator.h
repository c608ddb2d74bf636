// TweenAnimator: an IAnimator over one registered tween per state, for views
// that build their animations in code. Playing a state kills the tween that
// is running (its stream ends with no value) and restarts the state's tween,
// delay included; the stream gives the state when that tween completes. It
// never deactivates the view's object. Main thread only.
#pragma once

#include <map>

#include "platform/rx/observable.h"
#include "platform/tween/tween_handle.h"
#include "ui/views/i_animator.h"

namespace Tavrinex::Navigation {

class TweenAnimator : public IAnimator {
  public:
    // Pauses the tween and registers it for the state. A state registered
    // twice throws std::invalid_argument.
    void SetTween(int state, Tween::TweenHandle tween);

    // A state with no tween gives the state at once.
    Rx::Observable<int> Play(int state) override;

  private:
    Tween::TweenHandle _currentTween;
    std::map<int, Tween::TweenHandle> _allTween;
};

}  // namespace Tavrinex::Navigation
