// EaserStateAnimator<T>: a state animator that builds one tween per change of
// state; T is the state class. A subclass says what the tween of a change is
// (CreateStateTween); this base runs it on unscaled time, so a stopped time
// scale does not hold the change, and reports the new state's raw value to
// the completion handler current when the tween ends.
//
// A change kills the tween of the change before it without completing, so
// that change never reports. An empty tween (or sequence) ends at the next
// tween update. The tween is killed with the animator or its object. A state
// of another class than T fails with StateCastException.
#pragma once

#include <memory>
#include <utility>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/tween/tween.h"
#include "ui/states/i_state_animator.h"
#include "ui/states/state_cast.h"

namespace Mirelo {

template <class T>
class EaserStateAnimator : public Engine::Component, public IStateAnimator {
  public:
    ~EaserStateAnimator() override { _tween.Kill(false); }

    UIComponentStatePtr GetState() const override { return _componentState; }

    void SetState(UIComponentStatePtr state, bool animated) override {
        SetState(StateCast<T>(state), animated);
    }

    void SetCompletionHandler(CompletionHandler handler) override { action = std::move(handler); }

    // The typed form.
    virtual void SetState(std::shared_ptr<const T> state, bool animated) {
        std::shared_ptr<const T> fromState = std::exchange(_componentState, state);
        _tween.Kill(false);
        _tween = CreateStateTween(fromState, state, animated);
        // A subclass that gives no tween still completes the change.
        if (!_tween.IsActive()) _tween = Tween::Sequence();
        const int rawValue = state ? state->rawValue() : 0;
        _tween.SetUpdate(Tween::UpdateType::Unscaled)
            .SetLink(gameObject())
            .OnComplete([self = Engine::Ref<EaserStateAnimator>(this), rawValue] {
                EaserStateAnimator* animator = self.Get();
                if (animator && animator->action) animator->action(rawValue);
            });
    }

    void OnDestroy() override { _tween.Kill(false); }

    // The completion handler.
    CompletionHandler action;

  protected:
    EaserStateAnimator() = default;

    // The tween (or sequence) of one change; fromState is none for the first.
    virtual Tween::TweenHandle CreateStateTween(std::shared_ptr<const T> fromState,
                                                std::shared_ptr<const T> toState,
                                                bool animated) = 0;

    const std::shared_ptr<const T>& componentState() const { return _componentState; }
    const Tween::TweenHandle& tween() const { return _tween; }

  private:
    std::shared_ptr<const T> _componentState;
    Tween::TweenHandle _tween;
};

}  // namespace Mirelo
