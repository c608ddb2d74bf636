/*
 * Keeps one paused tween per state and plays one at a time through a shared current handle.
 */
#include "ui/views/tween_animator.h"

#include <stdexcept>
#include <string>

#include "foundation/rx/rx_observable.h"

namespace Tavrinex::Navigation {

void TweenAnimator::SetTween(int state, Tween::TweenHandle tween) {
    // Checked before Pause, so a refused tween is left as it was.
    if (_allTween.contains(state))
        throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                    std::to_string(state));
    tween.Pause();
    _allTween.emplace(state, std::move(tween));
}

Rx::Observable<int> TweenAnimator::Play(int state) {
    // Runs before the lookup, so a state without a tween also stops the running one; false leaves
    // the animated value where it stands.
    if (_currentTween.IsActive()) _currentTween.Kill(false);
    auto it = _allTween.find(state);
    if (it == _allTween.end()) return Rx::Return(state);
    _currentTween = it->second;
    _currentTween.Restart(true);
    return Mirelo::Utility::Rx::RxObservable::FromTween(_currentTween).Select([state](Rx::Unit) {
        return state;
    });
}

}  // namespace Tavrinex::Navigation
