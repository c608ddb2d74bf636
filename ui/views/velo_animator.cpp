/*
 * A play lasts from Play, which stores a fresh subject and then sets the machine's parameter,
 * until a clip end or OnDisable takes that subject out of the member and ends it.
 */
#include "ui/views/velo_animator.h"

#include <string>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace Tavrinex::Navigation {

VeloAnimator::VeloAnimator() : _stateHash(Anim::Animator::StringToHash("state")) {}

Rx::Observable<int> VeloAnimator::Play(int state) {
    _currentState = state;
    // Dropping the subject lets its observers go without an end event.
    _animationSubject = std::make_unique<Rx::Subject<int>>();
    Rx::Observable<int> stream = _animationSubject->AsObservable();
    SetAnimatorState(state);
    return stream;
}

void VeloAnimator::OnAnimatorComplete(int state) {
    // Taken out before emitting, so when Close deactivates the object below, OnDisable finds no
    // pending play to end a second time.
    if (auto subject = std::move(_animationSubject)) {
        subject->OnNext(state);
        subject->OnCompleted();
    }
    switch (state) {
        case Idle:
            break;
        case Close:
            gameObject().SetActive(false);
            break;
        default:
            SetAnimatorState(Idle);
            break;
    }
}

bool VeloAnimator::OnAnimationEvent(std::string_view functionName, int intParameter) {
    if (functionName != "OnAnimatorComplete") return false;
    OnAnimatorComplete(intParameter);
    return true;
}

void VeloAnimator::OnDisable() {
    if (auto subject = std::move(_animationSubject)) {
        // This is the state requested, not one reached: disabling halfway through Open still gives
        // 1.
        subject->OnNext(_currentState);
        subject->OnCompleted();
    }
}

void VeloAnimator::SetAnimatorState(int state) {
    if (Anim::Animator* machine = animator.Get()) {
        machine->SetInteger(_stateHash, state);
        return;
    }
    // With no machine no clip can report its end, so the play stays pending.
    Engine::Log::Warning(name() + "'s animator is null");
}

}  // namespace Tavrinex::Navigation
