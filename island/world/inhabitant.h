// IslandScene::Inhabitant: one animated figure of an inhabitant. It picks a
// base state (stop, idle, fast idle) at random, each held for a random time
// from its range; a figure with an override controller may start a walk when
// it turns idle; a tap makes it jump. Every time it is shown again it starts
// over in the stop state with a 2 s timer.
//
// Animator parameters: "Click", "StartWalk", "EndWalk" (triggers) and
// "BaseState" (integer: the BaseAnimationState value).
#pragma once

#include <array>
#include <memory>

#include "core/container/lazy.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_override_controller.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace Mirelo {
class AudioBundleManager;
}

namespace Mirelo::IslandScene {

class Inhabitant : public Engine::Component {
  public:
    enum class BaseAnimationState { stop = 0, idle = 1, idle_fast = 2 };
    enum class Parameter { Click = 0, BaseState = 1, StartWalk = 2, EndWalk = 3 };

    // The first timer after the figure is shown, in seconds.
    static constexpr float kStartDelay = 2;

    // Services come from the process-wide container, or from `container`,
    // which must outlive this component.
    Inhabitant();
    explicit Inhabitant(DIContainer& container);

    // Seconds (min, max) each base state lasts.
    Engine::Vector2 idleRandomTime{10, 30};
    Engine::Vector2 idleFastRandomTime{5, 10};
    Engine::Vector2 stopRandomTime{5, 10};
    // [stop, idle, idle_fast], built at start.
    std::array<Engine::Vector2, 3> randomTimeList{};

    // The authored fields, for the code that builds the template.
    void SetAnimator(Anim::Animator* animator) { _inhabitantAnimator = animator; }
    void SetAllowClick(bool allow) { _isAllowClick = allow; }
    bool isAllowClick() const { return _isAllowClick; }
    // Set before the figure starts: it replaces the animator's controller and
    // lets the figure walk.
    void SetAnimatorOverrideController(std::shared_ptr<Anim::AnimatorOverrideController> c) {
        _animatorOverrideController = std::move(c);
    }

    Anim::Animator* animator() const { return _inhabitantAnimator.Get(); }
    BaseAnimationState currentState() const { return _currentState; }
    bool isWalking() const { return _isWalking; }
    float stateChangeRemainingTime() const { return _stateChangeRemainingTime; }

    void SetEnable(bool enabled) { gameObject().SetActive(enabled); }
    // Fires "Click" while taps are allowed.
    void OnInhabitantClick();
    // The island set's jump sound.
    void AudioPlayJumping();
    void OnWalkExit() { _isWalking = false; }
    void SetIdleState(BaseAnimationState state);
    void StartWalk();
    void EndWalk();

    void Start() override;
    void OnEnable() override;
    void Update() override;

  private:
    bool PrepareAnimator();
    bool CanWalk() const { return _animatorOverrideController != nullptr; }

    Lazy<AudioBundleManager> _lazyAudioBundleManager;
    Engine::Ref<Anim::Animator> _inhabitantAnimator;
    bool _isAllowClick = true;
    BaseAnimationState _currentState = BaseAnimationState::stop;
    std::shared_ptr<Anim::AnimatorOverrideController> _animatorOverrideController;
    int _clickHash = Anim::Animator::StringToHash("Click");
    int _baseStateHash = Anim::Animator::StringToHash("BaseState");
    int _startWalkHash = Anim::Animator::StringToHash("StartWalk");
    int _endWalkHash = Anim::Animator::StringToHash("EndWalk");
    float _stateChangeRemainingTime = 0;
    bool _isWalking = false;
};

}  // namespace Mirelo::IslandScene
