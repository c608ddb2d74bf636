/*
 * Runs one figure from a countdown. Showing the figure resets it to the stop state and starts the
 * timer; Update counts down until a draw picks the next state, its duration and perhaps a walk.
 * Start copies the three ranges into the table the draws index, so they must be set before it
 * runs. The walk flag is raised here but lowered by the walk state's exit hook or by showing the
 * figure again.
 */
#include "island/world/inhabitant.h"

#include "core/audio/audio_bundle_manager.h"
#include "island/world/island_sound.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace Mirelo::IslandScene {

Inhabitant::Inhabitant() = default;

Inhabitant::Inhabitant(DIContainer& container) : _lazyAudioBundleManager(container) {}

bool Inhabitant::PrepareAnimator() {
    if (!_inhabitantAnimator) _inhabitantAnimator = GetComponent<Anim::Animator>();
    return _inhabitantAnimator.IsAlive();
}

void Inhabitant::Start() {
    randomTimeList = {stopRandomTime, idleRandomTime, idleFastRandomTime};
    if (PrepareAnimator() && _animatorOverrideController)
        _inhabitantAnimator->SetController(_animatorOverrideController->Build());
}

void Inhabitant::OnEnable() {
    if (!PrepareAnimator()) {
        Engine::Log::Error("_inhabitantAnimator is null on " + name());
        return;
    }
    // Clears a walk cut short by hiding the figure; a leftover flag would block later walks in
    // Update.
    _isWalking = false;
    _stateChangeRemainingTime = kStartDelay;
    _currentState = BaseAnimationState::stop;
    _inhabitantAnimator->SetInteger(_baseStateHash, static_cast<int>(_currentState));
    _inhabitantAnimator->SetTrigger(_endWalkHash);
}

void Inhabitant::Update() {
    // Zero means no running timer: a figure without an animator, or one that drew from a {0, 0}
    // range, keeps its state until OnEnable sets the timer.
    if (_stateChangeRemainingTime <= 0) return;
    _stateChangeRemainingTime -= static_cast<float>(Engine::Time::deltaTime());
    if (_stateChangeRemainingTime >= 0) return;

    Engine::Random& random = Engine::Runtime::Current().random();
    const int draw = random.Range(0, 100);
    // The enum values match the slots of randomTimeList, so the remainder picks both state and
    // range. A draw of 88 gives 1, idle, and can start a walk; 91 is idle too but fails the limit
    // of 90.
    _currentState = static_cast<BaseAnimationState>(draw % 3);
    const Engine::Vector2 range = randomTimeList[static_cast<size_t>(_currentState)];
    _stateChangeRemainingTime = random.Range(range.x, range.y);
    Anim::Animator* animator = _inhabitantAnimator.Get();
    if (!animator) return;
    animator->SetInteger(_baseStateHash, static_cast<int>(_currentState));
    // 30 of 100 draws start a walk: the idle ones below 90.
    if (CanWalk() && !_isWalking && draw < 90 && _currentState == BaseAnimationState::idle) {
        _isWalking = true;
        animator->SetTrigger(_startWalkHash);
    }
}

void Inhabitant::OnInhabitantClick() {
    if (!_isAllowClick) return;
    if (Anim::Animator* animator = _inhabitantAnimator.Get()) animator->SetTrigger(_clickHash);
}

void Inhabitant::AudioPlayJumping() {
    PlayIslandSound(
        _lazyAudioBundleManager,
        [](const IslandAudioSets& sets) -> const ZtAudioClip& { return sets.ResidentJumping(); },
        "Inhabitant");
}

void Inhabitant::SetIdleState(BaseAnimationState state) {
    _currentState = state;
    if (Anim::Animator* animator = _inhabitantAnimator.Get())
        animator->SetInteger(_baseStateHash, static_cast<int>(state));
}

void Inhabitant::StartWalk() {
    _isWalking = true;
    if (Anim::Animator* animator = _inhabitantAnimator.Get()) animator->SetTrigger(_startWalkHash);
}

void Inhabitant::EndWalk() {
    // Leaves _isWalking set: the walk state's exit hook clears it once the animator has left the
    // walk.
    if (Anim::Animator* animator = _inhabitantAnimator.Get()) animator->SetTrigger(_endWalkHash);
}

}  // namespace Mirelo::IslandScene
