// Animator: the component that runs an AnimatorController on its object.
// Its parameters start at the controller's defaults; each layer starts in its
// default state. Once per frame, in the frame loop's Update phase after the
// components' Update (AnimationSystem), an enabled Animator on a live object
// steps every layer by the frame's scaled delta (unscaled with
// AnimatorUpdateMode::UnscaledTime) times its speed:
//
//   1. a state asked for with Play since the last step is entered;
//   2. before time moves on, the first transition whose conditions hold
//      (any-state transitions first, then the state's own, in list order;
//      one with an exit time only once that time has passed) switches
//      state, so a parameter set between frames acts before the clip plays
//      on;
//   3. time moves on and the events of the clip on the way fire, in time
//      order: the stretch is (previous time, new time], with its start
//      included when a state has just been entered, so a frame that lands
//      exactly on an event time fires it once, and a looping clip fires its
//      events on every cycle. A transition with an exit time switches when
//      the time reaches it, after the events up to that point and only if
//      its conditions still hold then; the rest of the step goes on in the
//      new state, so one step may pass several states (at most 8 switches
//      per layer). A clip left for another state before its end never
//      reaches its end events; one that plays to its end fires them, also
//      when the same step then leaves it;
//   4. the current state's behaviours get OnStateUpdate;
//   5. the clips' values at the layers' times are written, higher layers
//      mixed over lower ones by their weights.
// A switch consumes the triggers its conditions test. A trigger set with no
// transition to take stays set until one takes it or ResetTrigger.
//
// Events go to the IAnimationEventReceiver components on this object. What a
// behaviour or receiver throws is logged and the step goes on. A receiver or
// behaviour may change parameters, call Play, disable or destroy the Animator
// or its object: when the Animator is no longer enabled and live, or gets a
// new controller or is reset, the rest of its step is dropped (values are
// still written unless it was destroyed, reset or given a new controller).
//
// Clip time: a Loop or PingPong clip repeats; any other clip holds its last
// frame while the state's normalised time keeps growing. A state's speed is
// state speed x speed parameter (when it has one) x the Animator's speed; a
// negative result holds the state still. Clip bindings are resolved when a
// state is entered and again after Rebind or when the clip changes.
//
// Disabling: with keepAnimatorStateOnDisable false (the default) the next
// enable resets the Animator (parameters to defaults, every layer back to its
// default state, entered again on the next step); with it true the state,
// time and parameters are kept. Either way no OnStateExit runs on disable,
// and properties the clips wrote keep their values.
//
// Unknown parameters and states are logged once per Animator and name and
// otherwise ignored; a problem in the controller (AnimatorController::
// Validate) is logged when the Animator takes it, and the faulty part left
// out. Main thread only.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/animation_system.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/animator_hash.h"
#include "platform/anim/state_machine_behaviour.h"
#include "platform/engine/component.h"

namespace Anim {

namespace Detail {
struct AnimatorTransition;
}

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Engine::Component {
  public:
    // Play's default time: from the start, unless the state is already the
    // current one, which then goes on.
    static constexpr float kContinueOrStart = -std::numeric_limits<float>::infinity();

    Animator();
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    static int StringToHash(std::string_view name) { return Anim::StringToHash(name); }

    // A new controller replaces the old one's whole playback (behaviours
    // included) and starts from its defaults. Null stops the Animator.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const {
        return _controller;
    }
    bool hasController() const { return _controller != nullptr; }

    float speed() const { return _speed; }
    void SetSpeed(float value) { _speed = value; }
    AnimatorUpdateMode updateMode() const { return _updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { _updateMode = mode; }
    bool keepAnimatorStateOnDisable() const { return _keepStateOnDisable; }
    void SetKeepAnimatorStateOnDisable(bool value) { _keepStateOnDisable = value; }

    // Parameters, by name or by StringToHash(name). SetBool works on a
    // trigger too; GetBool reads either.
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value, name); }
    void SetFloat(int id, float value) { SetFloat(id, value, {}); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name), name); }
    float GetFloat(int id) const { return GetFloat(id, {}); }
    void SetInteger(std::string_view name, int value) {
        SetInteger(StringToHash(name), value, name);
    }
    void SetInteger(int id, int value) { SetInteger(id, value, {}); }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name), name); }
    int GetInteger(int id) const { return GetInteger(id, {}); }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value, name); }
    void SetBool(int id, bool value) { SetBool(id, value, {}); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name), name); }
    bool GetBool(int id) const { return GetBool(id, {}); }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name), true, name); }
    void SetTrigger(int id) { SetTrigger(id, true, {}); }
    void ResetTrigger(std::string_view name) { SetTrigger(StringToHash(name), false, name); }
    void ResetTrigger(int id) { SetTrigger(id, false, {}); }
    bool HasParameter(int id) const;
    int parameterCount() const;
    // Null outside [0, parameterCount).
    const AnimatorControllerParameter* GetParameter(int index) const;

    int layerCount() const;
    // Empty outside the range.
    std::string GetLayerName(int layerIndex) const;
    // -1 when there is no such layer.
    int GetLayerIndex(std::string_view layerName) const;
    float GetLayerWeight(int layerIndex) const;
    // Clamped to [0, 1]; layer 0 always counts fully.
    void SetLayerWeight(int layerIndex, float weight);

    // A state of that name hash or full-path hash in the layer.
    bool HasState(int layerIndex, int stateId) const;
    // Asks for a state (by name, or name or full-path hash) to be entered at
    // the start of the next step, at `normalizedTime` (kContinueOrStart: see
    // there). Layer -1: the first layer that has the state. An unknown state
    // is logged and nothing changes.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kContinueOrStart);
    void Play(int stateNameHash, int layer = -1, float normalizedTime = kContinueOrStart);
    // The state a layer is in now (a Play not yet stepped is not counted).
    // Zeros for a bad layer or no controller.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;

    // Back to the controller's defaults: parameters, layer weights, default
    // states (entered at the next step); clip bindings are resolved again.
    void Rebind();

    // One step of `deltaTime` seconds (before the Animator's speed). The frame
    // loop calls it; callers may step by hand. Nothing happens without a
    // controller or while the Animator is not enabled and live; a call from
    // inside a step is refused with a warning.
    void Step(float deltaTime);

    // This Animator's behaviour instances of type T.
    template <class T>
    T* GetBehaviour() const {
        for (StateMachineBehaviour* b : Behaviours())
            if (auto* t = dynamic_cast<T*>(b)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetBehaviours() const {
        std::vector<T*> out;
        for (StateMachineBehaviour* b : Behaviours())
            if (auto* t = dynamic_cast<T*>(b)) out.push_back(t);
        return out;
    }

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Param;
    struct Layer;
    struct Playback;
    struct StepContext;

    void SetFloat(int id, float value, std::string_view name);
    float GetFloat(int id, std::string_view name) const;
    void SetInteger(int id, int value, std::string_view name);
    int GetInteger(int id, std::string_view name) const;
    void SetBool(int id, bool value, std::string_view name);
    bool GetBool(int id, std::string_view name) const;
    void SetTrigger(int id, bool value, std::string_view name);
    void PlayHash(int hash, int layer, float normalizedTime, std::string_view name);
    // The parameter slot for a call, or null (logged once) when missing or of
    // another type.
    Param* FindParam(int id, std::string_view name, int expectedTypes, const char* what) const;
    // Each distinct message once per Animator.
    void WarnOnce(const std::string& message) const;

    // The playback of the controller, made on first use (the object's name
    // is known by then for the log).
    Playback* Ready() const;
    void ResetPlayback();
    std::vector<StateMachineBehaviour*> Behaviours() const;
    AnimatorStateInfo StateInfo(const Layer& layer, int state) const;
    bool Alive(const StepContext& ctx) const;
    bool StepLayer(StepContext& ctx, int layerIndex, double deltaTime);
    bool Switch(StepContext& ctx, int layerIndex, const Detail::AnimatorTransition& transition);
    bool ExitState(StepContext& ctx, int layerIndex);
    bool EnterState(StepContext& ctx, int layerIndex, int state, double time);
    bool FireEvents(StepContext& ctx, int layerIndex, double from, double to);
    void WritePose(Playback& playback);

    std::shared_ptr<const AnimatorController> _controller;
    mutable std::shared_ptr<Playback> _playback;
    float _speed = 1;
    AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;
    bool _keepStateOnDisable = false;
    bool _needsReset = false;
    bool _stepping = false;
    mutable uint64_t _epoch = 0;
    AnimationSystem::Registration _registration;
    mutable std::set<std::string> _warned;
    std::set<std::pair<const AnimationClip*, std::string>> _warnedEvents;
};

}  // namespace Anim
