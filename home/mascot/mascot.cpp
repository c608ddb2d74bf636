/*
 * Runs the character as a small state machine over an animator. A state asks for an animation,
 * whose stream ends when the animator's event comes back through OnAnimationEvent; for a click or
 * speech that leads back to idle, where a chain of random timers picks further animations. Touches
 * are a separate path, from the pointer callbacks and Update to the two subjects.
 */
#include "home/mascot/mascot.h"

#include "platform/anim/animator.h"
#include "platform/engine/runtime.h"

namespace Mirelo::HomeScene {

Mascot::~Mascot() = default;

// Both subscriptions are dropped first; otherwise an old idle timer could cut into a click, or an
// old animation's end could send the new state back to idle.
void Mascot::SetState(MascotState state) {
    _automatedIdleDisposable.Dispose();
    _resumeStateDisposable.Dispose();
    Engine::Ref<Mascot> self(this);
    switch (state) {
        case MascotState::Idle:
            SetAnimationState(AnimationState::Idle1);
            ScheduleIdle();
            break;
        case MascotState::Click:
        case MascotState::Speak:
            _resumeStateDisposable.Reset(
                SetAnimationState(state == MascotState::Click ? AnimationState::Click
                                                              : AnimationState::Speak)
                    .Subscribe([self](const int&) {
                        // The Ref is looked up when the event comes, since the mascot may be gone
                        // by then.
                        if (Mascot* mascot = self.Get()) mascot->SetState(MascotState::Idle);
                    }));
            break;
    }
}

// Draws a setting and a wait, plays that animation once the wait is over, and calls itself for the
// next round. Without settings the chain never starts and the first idle animation stays.
void Mascot::ScheduleIdle() {
    if (idleStateSettings.empty()) return;
    Engine::Random& random = Engine::Runtime::Current().random();
    const IdleStateSetting setting =
        idleStateSettings[static_cast<size_t>(random.Range(0, static_cast<int>(idleStateSettings.size())))];
    const int seconds = random.Range(setting.randomMinDuration, setting.randomMaxDuration);
    Engine::Ref<Mascot> self(this);
    _automatedIdleDisposable.Reset(Rx::Timer(seconds).Subscribe([self, setting](const int64_t&) {
        Mascot* mascot = self.Get();
        if (!mascot) return;
        mascot->SetAnimationState(setting.animationState);
        mascot->ScheduleIdle();
    }));
}

// The trigger goes with the integer so that asking for the same state twice is still a change the
// animator can see. Without an animator the stream exists but gets no end from it.
Rx::Observable<int> Mascot::SetAnimationState(AnimationState state) {
    CompleteAnimationStream();
    _animationStateSubject = std::make_shared<Rx::Subject<int>>();
    _animationState = state;
    if (Anim::Animator* animator = _animator.Get()) {
        animator->SetInteger("state", static_cast<int>(state));
        animator->SetTrigger("change");
    }
    return _animationStateSubject->AsObservable();
}

void Mascot::SetShowState(int state) {
    if (Anim::Animator* animator = _animator.Get()) animator->SetInteger("showState", state);
}

void Mascot::OnAnimationCompleted(int state) {
    // Moved out before anyone is told: a subscriber may call SetState, which stores a new subject,
    // and that one must survive. The local also keeps the old subject alive during the calls.
    std::shared_ptr<Rx::Subject<int>> subject = std::move(_animationStateSubject);
    _animationStateSubject = nullptr;
    if (!subject) return;
    subject->OnNext(state);
    subject->OnCompleted();
}

// Ends the stream without a value, so a subscriber waiting for one, such as the return to idle, is
// not run.
void Mascot::CompleteAnimationStream() {
    std::shared_ptr<Rx::Subject<int>> subject = std::move(_animationStateSubject);
    _animationStateSubject = nullptr;
    if (subject) subject->OnCompleted();
}

bool Mascot::OnAnimationEvent(std::string_view functionName, int intParameter) {
    if (functionName == "OnAnimationCompleted") {
        OnAnimationCompleted(intParameter);
        return true;
    }
    if (functionName == "OnShowStateCompleted") {
        OnShowStateCompleted(intParameter);
        return true;
    }
    return false;
}

void Mascot::OnMouseDown() {
    _pressing = true;
    _startPressingTime = Engine::Time::time();
}

// Sliding back onto the character does not resume the press; that takes a new OnMouseDown.
void Mascot::OnMouseExit() { _pressing = false; }

void Mascot::OnMouseUpAsButton() {
    _pressing = false;
    _mascotDidClick.OnNext(Rx::unit);
}

void Mascot::Update() {
    if (!_pressing || Engine::Time::time() - _startPressingTime <= PRESS_DURATION) return;
    _pressing = false;
    _mascotDidPress.OnNext(Rx::unit);
}

void Mascot::OnDestroy() {
    _automatedIdleDisposable.Dispose();
    _resumeStateDisposable.Dispose();
    // Lets outside subscribers of the last animation see an end instead of waiting forever.
    CompleteAnimationStream();
}

}  // namespace Mirelo::HomeScene
