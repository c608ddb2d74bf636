/*
 * Drives a backdrop's animator and turns its end-of-state event into a one-shot stream. Play
 * stores a fresh subject and then sets the animator; OnAnimationEvent or OnDisable later reaches
 * EndWait, which emits one state and completes. At most one subject is held at a time.
 */
#include "home/mascot/mascot_theme.h"

#include "platform/anim/animator.h"
#include "platform/engine/log.h"
#include "platform/gfx/scene/sprite_renderer.h"

namespace Mirelo::HomeScene {

MascotTheme::~MascotTheme() = default;

void MascotTheme::SetAnimatorState(int value) {
    if (Anim::Animator* a = animator.Get()) {
        a->SetInteger("state", value);
        return;
    }
    Engine::Log::Warning(gameObject().name() + "'s animator is null");
}

Rx::Observable<int> MascotTheme::Play(int state) {
    _currentState = state;
    // A wait that is replaced completes without a value, so its subscribers can tell it from a
    // state that ended.
    std::shared_ptr<Rx::Subject<int>> previous = std::move(_animationSubject);
    if (previous) previous->OnCompleted();
    _animationSubject = std::make_shared<Rx::Subject<int>>();
    auto stream = _animationSubject->AsObservable();
    SetAnimatorState(state);
    return stream;
}

void MascotTheme::SetMaskColor(Engine::Color maskColor) {
    if (Gfx::SpriteRenderer* r = _mask.Get()) r->SetColor(maskColor);
}

void MascotTheme::SetBackgroundColor(Engine::Color bgColor) {
    if (Gfx::SpriteRenderer* r = _background.Get()) r->SetColor(bgColor);
}

void MascotTheme::EndWait(int state) {
    // The subject leaves the member before it emits, so a subscriber that calls Play from its
    // callback keeps the new subject.
    std::shared_ptr<Rx::Subject<int>> subject = std::move(_animationSubject);
    _animationSubject = nullptr;
    if (!subject) return;
    subject->OnNext(state);
    subject->OnCompleted();
}

void MascotTheme::OnAnimationCompleted(int state) { EndWait(state); }

bool MascotTheme::OnAnimationEvent(std::string_view functionName, int intParameter) {
    if (functionName != "OnAnimationCompleted") return false;
    OnAnimationCompleted(intParameter);
    return true;
}

// Emits the last state given to Play, so waiters are not left hanging.
void MascotTheme::OnDisable() { EndWait(_currentState); }

}  // namespace Mirelo::HomeScene
