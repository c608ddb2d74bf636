// Mascot: the character an outfit dresses the mascot in. It plays its idle
// animations on a random cycle, a click or speak animation on request (and
// returns to idle when that animation reports its end), grows in and out
// with the stage ("showState"), and reports touches on its collider: a tap
// when the pointer is released over it, and a long press once it has been
// held for more than PRESS_DURATION seconds of game time (once per press; a
// tap still follows when it is released over the character).
#pragma once

#include <memory>
#include <vector>

#include "platform/anim/animation_event_receiver.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/physics2d/pointer_collider_handler.h"
#include "platform/rx/disposable.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"

namespace Anim {
class Animator;
}

namespace Mirelo::HomeScene {

class Mascot : public Engine::Component,
               public Physics2D::IPointerColliderHandler,
               public Anim::IAnimationEventReceiver {
  public:
    enum class MascotState { Idle = 0, Click = 1, Speak = 2 };
    enum class AnimationState { Idle1 = 0, Idle2 = 1, Click = 2, Speak = 3 };

    struct IdleStateSetting {
        AnimationState animationState = AnimationState::Idle1;
        // Whole seconds; the wait is drawn from [min, max) (min when equal).
        int randomMinDuration = 3;
        int randomMaxDuration = 6;
    };

    static constexpr double PRESS_DURATION = 0.5;

    // Scene settings.
    Engine::Ref<Anim::Animator> _animator;
    std::vector<IdleStateSetting> idleStateSettings;

    ~Mascot() override;

    Rx::Observable<Rx::Unit> MascotDidClick() const { return _mascotDidClick.AsObservable(); }
    Rx::Observable<Rx::Unit> MascotDidPress() const { return _mascotDidPress.AsObservable(); }

    void SetState(MascotState state);
    // Plays the animation; the stream gives the state the animator reports at
    // its end, then completes. Asking again completes the previous stream.
    Rx::Observable<int> SetAnimationState(AnimationState state);
    void SetShowState(int state);

    // Animation events.
    void OnAnimationCompleted(int state);
    void OnShowStateCompleted(int) {}
    bool OnAnimationEvent(std::string_view functionName, int intParameter) override;

    bool isPressing() const { return _pressing; }
    // The animation last asked for.
    AnimationState animationState() const { return _animationState; }

    void OnMouseDown() override;
    void OnMouseExit() override;
    void OnMouseUpAsButton() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void ScheduleIdle();
    void CompleteAnimationStream();

    AnimationState _animationState = AnimationState::Idle1;
    bool _pressing = false;
    double _startPressingTime = 0;
    Rx::Subject<Rx::Unit> _mascotDidClick;
    Rx::Subject<Rx::Unit> _mascotDidPress;
    std::shared_ptr<Rx::Subject<int>> _animationStateSubject;
    Rx::ScopedDisposable _resumeStateDisposable;
    Rx::ScopedDisposable _automatedIdleDisposable;
};

}  // namespace Mirelo::HomeScene
