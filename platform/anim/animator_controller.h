// AnimatorController: the asset-like description of an animation state
// machine that an Animator runs. It has parameters (float, int, bool and
// trigger, each with a default), layers (layer 0 is the base; higher layers
// mix over it by their weight), and per layer named states, each playing one
// clip at a speed (optionally times a float parameter), with state-machine
// behaviours and transitions. Transitions leave a state, or any state, when
// all their conditions on parameters hold, and optionally only at an exit
// time (a normalised time of the state). Every transition is an instant
// switch: a duration is kept for the record but nothing cross-fades.
//
// States are known by the hash of their name (StringToHash, animator_hash.h)
// and by the hash of "<layer name>.<state name>".
//
// Built from code:
//   auto c = std::make_shared<Anim::AnimatorController>("view");
//   c->AddParameter("state", Anim::AnimatorControllerParameterType::Int);
//   auto& base = c->AddLayer("Base Layer");
//   base.AddState("idle", idleClip);
//   base.AddState("open", openClip);
//   base.AddAnyStateTransition("open").AddCondition(Anim::AnimatorConditionMode::Equals, 1,
//   "state");
// References returned by the Add functions stay valid while the controller
// lives (the lists are deques). An Animator reads the controller when it is
// given it; change a controller before handing it out.
//
// From JSON (unknown members are ignored; "motion" is an inline clip or the
// name of one in "clips", else asked of the resolver):
//   {"name": "view",
//    "clips": [{"name": "open", ...clip JSON...}],
//    "parameters": [{"name": "state", "type": "Int", "default": 0},
//                   {"name": "Click", "type": "Trigger"}],
//    "layers": [{"name": "Base Layer", "weight": 1, "defaultState": "idle",
//      "states": [{"name": "idle", "motion": "idle", "speed": 1,
//                  "speedParameter": "", "tag": "", "behaviours": ["SomeHook"],
//                  "transitions": [{"to": "open", "hasExitTime": false,
//                    "exitTime": 1, "duration": 0, "offset": 0,
//                    "conditions": [{"parameter": "state", "mode": "Equals",
//                                    "threshold": 1}]}]}],
//      "anyStateTransitions": [{"to": "close", "canTransitionToSelf": false,
//                               "conditions": [...]}]}]}
// Behaviour names are made through StateMachineBehaviourRegistry when an
// Animator takes the controller.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator_hash.h"
#include "platform/anim/state_machine_behaviour.h"
#include "platform/engine/object.h"

namespace Anim {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
const char* ParameterTypeName(AnimatorControllerParameterType type);

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
    int nameHash() const { return StringToHash(name); }
};

// If / IfNot: a bool or trigger is set / not set. Greater, Less, Equals,
// NotEqual compare an int or float with the threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
const char* ConditionModeName(AnimatorConditionMode mode);
// Whether a condition of that mode can test a parameter of that type.
bool ConditionModeFits(AnimatorConditionMode mode, AnimatorControllerParameterType type);

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
    std::string parameter;
};

struct AnimatorStateTransition {
    std::string destinationState;
    std::vector<AnimatorCondition> conditions;
    // With an exit time the transition waits for the state's normalised time
    // to reach exitTime: below 1 on a looping state, at that fraction of
    // every cycle; otherwise once that much has played.
    bool hasExitTime = false;
    float exitTime = 1;
    // Kept for the record; switches are instant.
    float duration = 0;
    // Normalised time the destination starts at.
    float offset = 0;
    // Any-state transitions only: may re-enter the state it leaves.
    bool canTransitionToSelf = false;

    AnimatorStateTransition& AddCondition(AnimatorConditionMode mode, float threshold,
                                          std::string parameter) {
        conditions.push_back({mode, threshold, std::move(parameter)});
        return *this;
    }
};

// A behaviour on a state: made per Animator by `factory`, or when there is
// none by the registry under `typeName`.
struct StateMachineBehaviourEntry {
    std::string typeName;
    StateMachineBehaviourFactory factory;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> motion;
    float speed = 1;
    // A float parameter the speed is multiplied by; none when empty.
    std::string speedParameter;
    std::string tag;
    std::vector<StateMachineBehaviourEntry> behaviours;
    std::deque<AnimatorStateTransition> transitions;

    AnimatorStateTransition& AddTransition(std::string destination) {
        transitions.push_back({});
        transitions.back().destinationState = std::move(destination);
        return transitions.back();
    }
    template <class T>
    AnimatorState& AddBehaviour() {
        behaviours.push_back({Engine::TypeName<T>(),
                              [] { return std::unique_ptr<StateMachineBehaviour>(new T()); }});
        return *this;
    }
    AnimatorState& AddBehaviour(std::string typeName) {
        behaviours.push_back({std::move(typeName), nullptr});
        return *this;
    }
};

struct AnimatorControllerLayer {
    std::string name;
    // Ignored for layer 0, which always counts fully.
    float defaultWeight = 1;
    // Empty: the first state.
    std::string defaultState;
    std::deque<AnimatorState> states;
    std::deque<AnimatorStateTransition> anyStateTransitions;

    AnimatorState& AddState(std::string stateName,
                            std::shared_ptr<const AnimationClip> motion = {}) {
        states.push_back({});
        states.back().name = std::move(stateName);
        states.back().motion = std::move(motion);
        return states.back();
    }
    AnimatorStateTransition& AddAnyStateTransition(std::string destination) {
        anyStateTransitions.push_back({});
        anyStateTransitions.back().destinationState = std::move(destination);
        return anyStateTransitions.back();
    }
    AnimatorState* FindState(std::string_view stateName);
    const AnimatorState* FindState(std::string_view stateName) const;
};

class AnimatorController {
  public:
    using ClipResolver = std::function<std::shared_ptr<const AnimationClip>(std::string_view)>;

    AnimatorController() = default;
    explicit AnimatorController(std::string name_) : name(std::move(name_)) {}

    std::string name;
    std::deque<AnimatorControllerParameter> parameters;
    std::deque<AnimatorControllerLayer> layers;

    AnimatorControllerParameter& AddParameter(std::string parameterName,
                                              AnimatorControllerParameterType type);
    AnimatorControllerLayer& AddLayer(std::string layerName);
    const AnimatorControllerParameter* FindParameter(std::string_view parameterName) const;

    // What is wrong with the description, one line each: duplicate names,
    // transitions to unknown states, conditions on unknown parameters or of a
    // mode the parameter's type does not have, transitions with neither a
    // condition nor an exit time, an unknown default state.
    // An Animator logs these and leaves the faulty parts out.
    std::vector<std::string> Validate() const;

    // Throw AnimationFormatError, also for everything Validate reports.
    static AnimatorController FromJson(const nlohmann::ordered_json& json,
                                       const ClipResolver& resolver = {});
    static AnimatorController FromJsonText(std::string_view text,
                                           const ClipResolver& resolver = {});
};

}  // namespace Anim
