// Forward declarations of the animation module, for headers that only pass
// pointers or references around.
#pragma once

namespace Anim {

enum class WrapMode : int;
struct CurveBinding;
struct AnimationEvent;
class AnimationClip;
class IAnimatableProperties;
class IAnimationEventReceiver;
class AnimationEventTable;
class AnimatorController;
class AnimatorOverrideController;
struct AnimatorStateInfo;
class StateMachineBehaviour;
class Animator;
class Animation;
class AnimationState;
class AnimationSystem;

}  // namespace Anim
