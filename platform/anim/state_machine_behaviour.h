// StateMachineBehaviour: a hook on one state of an animator controller, told
// when its Animator enters the state, on every step while it stays, and when
// it leaves. Each Animator makes its own instances (so a behaviour may keep
// per-animator fields, such as a component it found on first use), from the
// factory on the state or by name through StateMachineBehaviourRegistry.
//
// Order on a switch: the old state's OnStateExit, then the new state's
// OnStateEnter, both inside the Animator's step; the default state's
// OnStateEnter comes with the first step after the Animator starts or is
// reset. OnStateUpdate runs once per step, after that step's switches and
// events. Disabling an Animator calls no exit. What a behaviour throws is
// logged and the Animator goes on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/animator_hash.h"

namespace Anim {

class Animator;

// A snapshot of one layer's current state.
struct AnimatorStateInfo {
    // Hash of "<layer name>.<state name>" and of the state name.
    int fullPathHash = 0;
    int shortNameHash = 0;
    int tagHash = 0;
    // Cycles played: 0.5 is half way through the first pass, 2.25 a quarter
    // into the third. It keeps growing past 1 on a clip that does not loop.
    float normalizedTime = 0;
    // Seconds of one pass: the clip's length, or 1 for a state without a clip
    // or with a clip of length 0.
    float length = 0;
    float speed = 1;
    // The speed parameter's value (1 without one).
    float speedMultiplier = 1;
    bool loop = false;

    // The state name or "<layer name>.<state name>".
    bool IsName(std::string_view name) const {
        int h = StringToHash(name);
        return h == shortNameHash || h == fullPathHash;
    }
    bool IsTag(std::string_view tag) const { return StringToHash(tag) == tagHash; }
};

class StateMachineBehaviour {
  public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                              int /*layerIndex*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                               int /*layerIndex*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                             int /*layerIndex*/) {}
};

using StateMachineBehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

// Behaviour types by name, for controllers read from JSON. Process-wide and
// safe from any thread; modules register their hooks at start-up.
class StateMachineBehaviourRegistry {
  public:
    // A second registration of a name replaces the first.
    static void Register(std::string name, StateMachineBehaviourFactory factory);
    template <class T>
    static void Register(std::string name) {
        Register(std::move(name), [] { return std::unique_ptr<StateMachineBehaviour>(new T()); });
    }
    static bool Unregister(std::string_view name);
    static bool IsRegistered(std::string_view name);
    // Null for an unknown name.
    static std::unique_ptr<StateMachineBehaviour> Create(std::string_view name);
};

}  // namespace Anim
