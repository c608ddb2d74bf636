/*
 * Compiles an AnimatorController into a private playback and runs each of its layers as a state
 * machine. For each layer, Step takes a pending Play, enters the state if needed, then alternates
 * between switching state and advancing time with its clip events, and ends with OnStateUpdate;
 * the pose of the layers is written last. Behaviours and event receivers run in the middle of this
 * and may swap the controller, rebind, disable or destroy the Animator. A step therefore holds on
 * to its playback and the epoch it began with, and stops once either is out of date.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/anim/clip_binding.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace Anim {

// The controller as one Animator runs it: indices instead of names, and this
// Animator's own behaviour instances.
namespace Detail {

// `parameter` indexes Playback::params. CompileInto drops a transition whose parameter is missing
// or of an unfit type, so the index needs no check when conditions are tested.
struct AnimatorCondition {
    AnimatorConditionMode mode;
    int parameter;
    float threshold;
};

// `destination` indexes the states of the same layer and is never -1 in a transition that was
// kept. `exitTime` counts in lengths of the state being left, `offset` in lengths of the
// destination.
struct AnimatorTransition {
    int destination = -1;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float offset = 0;
    bool canTransitionToSelf = false;
};

// One state as this Animator runs it. The clip is shared with the controller, so changes made to
// it while it plays are seen here; the behaviours belong to this playback alone.
struct AnimatorStateRun {
    std::string name;
    int shortHash = 0, fullHash = 0, tagHash = 0;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1;
    // Index of a Float parameter that multiplies the speed, or -1 for none.
    int speedParameter = -1;
    std::vector<AnimatorTransition> transitions;
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;

    // A state without a clip, or with an empty one, times itself as 1 s.
    double Duration() const {
        // Never returns 0, because normalized times and exit points are worked out by dividing by
        // it.
        float l = clip ? clip->length() : 0;
        return l > 0 ? l : 1.0;
    }
    // Folds every clip that does not loop, and every state without a usable clip, into
    // ClampForever: time runs on past the end while the last frame is held.
    WrapMode Wrap() const {
        return clip && clip->isLooping() && clip->length() > 0 ? clip->wrapMode
                                                               : WrapMode::ClampForever;
    }
    bool Loops() const { return Wrap() != WrapMode::ClampForever; }
};

}  // namespace Detail

namespace {

// Limits the switches of one layer in one step. Two states whose transitions to each other both
// hold would otherwise swap forever; at the limit the rest of the frame plays in the state
// reached.
constexpr int kMaxSwitchesPerStep = 8;
// Bounds the rounds of switching and advancing in StepLayer. Frame time still left after the last
// round is dropped.
constexpr int kMaxSegmentsPerStep = 64;
using Detail::kTimeEpsilon;

// Single bits, so that a caller of FindParam can accept more than one type at once.
enum : int { kFloatMask = 1, kIntMask = 2, kBoolMask = 4, kTriggerMask = 8 };

int MaskOf(AnimatorControllerParameterType t) {
    switch (t) {
        case AnimatorControllerParameterType::Float:
            return kFloatMask;
        case AnimatorControllerParameterType::Int:
            return kIntMask;
        case AnimatorControllerParameterType::Bool:
            return kBoolMask;
        case AnimatorControllerParameterType::Trigger:
            return kTriggerMask;
    }
    // An unknown type matches no mask, so access to such a parameter is refused.
    return 0;
}

}  // namespace

// The value in use depends on the type: f for Float, i for Int, b for both Bool and Trigger. The
// defaults from `def` arrive through ResetPlayback, not when the entry is made.
struct Animator::Param {
    AnimatorControllerParameter def;
    int hash = 0;
    float f = 0;
    int i = 0;
    bool b = false;
};

// The fields down to `any` are compiled once and then stay fixed, apart from `weight`; the others
// are the running position.
struct Animator::Layer {
    std::string name;
    float defaultWeight = 1;
    float weight = 1;
    int defaultState = -1;
    std::vector<Detail::AnimatorStateRun> states;
    std::vector<Detail::AnimatorTransition> any;

    // Stays -1 in a layer without states, which stepping and posing then skip.
    int state = -1;
    double time = 0;  // seconds into the state, growing past its length
    // False until OnStateEnter has been run for `state`; StepLayer enters the state when it finds
    // this unset.
    bool entered = false;
    // True for the first stretch after an entry, so that an event exactly at the starting time
    // fires. Later stretches leave their starting time out, since the stretch before ended on it
    // and has fired it.
    bool eventsFromInclusive = true;
    // A Play request waiting for the next step; a later one overwrites it.
    bool hasPending = false;
    int pendingState = -1;
    float pendingTime = 0;
    Detail::ClipBinding binding;

    // Takes the hash of the bare state name or of "Layer.State"; the first state that matches
    // wins.
    int FindState(int hash) const {
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].shortHash == hash || states[i].fullHash == hash)
                return static_cast<int>(i);
        return -1;
    }
};

// Held by shared_ptr, so a step in progress can go on using it after SetController has let it go.
struct Animator::Playback {
    std::vector<Param> params;
    std::vector<Layer> layers;
    Detail::PoseBuffer pose;

    int FindParam(int hash) const {
        for (size_t i = 0; i < params.size(); ++i)
            if (params[i].hash == hash) return static_cast<int>(i);
        return -1;
    }
    // Tests one condition against the current values, without consuming triggers; Switch does that
    // once the transition is taken.
    bool Holds(const Detail::AnimatorCondition& c) const {
        const Param& p = params[static_cast<size_t>(c.parameter)];
        switch (c.mode) {
            case AnimatorConditionMode::If:
                return p.b;
            case AnimatorConditionMode::IfNot:
                return !p.b;
            case AnimatorConditionMode::Greater:
                // An Int is compared as a float, so a threshold need not be whole: 3 is greater
                // than 2.5.
                return p.def.type == AnimatorControllerParameterType::Int
                           ? static_cast<float>(p.i) > c.threshold
                           : p.f > c.threshold;
            case AnimatorConditionMode::Less:
                return p.def.type == AnimatorControllerParameterType::Int
                           ? static_cast<float>(p.i) < c.threshold
                           : p.f < c.threshold;
            case AnimatorConditionMode::Equals:
                // The threshold is stored as a float and is rounded to the nearest int first, so
                // 1.9999 matches 2.
                return p.i == static_cast<int>(std::lround(c.threshold));
            case AnimatorConditionMode::NotEqual:
                return p.i != static_cast<int>(std::lround(c.threshold));
        }
        return false;
    }
    // True for an empty list; CompileInto keeps a transition without conditions only if it has an
    // exit time.
    bool Holds(const Detail::AnimatorTransition& t) const {
        for (const auto& c : t.conditions)
            if (!Holds(c)) return false;
        return true;
    }
    // The state's own rate: its speed times its speed parameter; never negative.
    double Rate(const Detail::AnimatorStateRun& s) const {
        double r = s.speed;
        if (s.speedParameter >= 0) r *= params[static_cast<size_t>(s.speedParameter)].f;
        // NaN fails the first test and infinity the second, so both hold the state still, as a
        // negative rate does. A speed of 2 with a parameter at 0.5 gives 1.
        return r > 0 && std::isfinite(r) ? r : 0.0;
    }
};

struct Animator::StepContext {
    std::shared_ptr<Playback> playback;  // kept alive through the step
    // The Animator's epoch when the step began. A rebind keeps the same playback and is noticed
    // only through this number.
    uint64_t epoch = 0;
    // Counted per layer; Step sets it back to 0 before each one.
    int switches = 0;
};

namespace {

// Playback is private to Animator; a template reaches it by deduction.
template <class PlaybackT>
void CompileInto(const AnimatorController& c, const std::string& who, PlaybackT& playback) {
    // Problems are only logged. Compiling goes on and leaves out the parts that cannot be run.
    for (const auto& problem : c.Validate())
        Engine::Log::Error("[Anim] Animator on '" + who + "', controller '" + c.name +
                           "': " + problem);
    auto paramIndex = [&](std::string_view name) -> int {
        for (size_t i = 0; i < playback.params.size(); ++i)
            if (playback.params[i].def.name == name) return static_cast<int>(i);
        return -1;
    };
    for (const auto& p : c.parameters) {
        // Of two parameters with the same name hash the first is kept.
        if (p.name.empty() || playback.FindParam(p.nameHash()) >= 0) continue;
        playback.params.push_back({p, p.nameHash()});
    }
    for (size_t li = 0; li < c.layers.size(); ++li) {
        const auto& src = c.layers[li];
        auto& layer = playback.layers.emplace_back();
        layer.name = src.name;
        // The first layer is the base and has full weight whatever the controller says; a weight
        // that is not finite also counts as 1.
        layer.defaultWeight = li == 0 || !std::isfinite(src.defaultWeight)
                                  ? 1.0f
                                  : std::clamp(src.defaultWeight, 0.0f, 1.0f);
        // Runs parallel to layer.states: sources[i] is what states[i] was made from. The
        // controller's own indices cannot serve, because nameless and duplicate states are
        // skipped.
        std::vector<const AnimatorState*> sources;
        for (const auto& s : src.states) {
            bool duplicate = std::any_of(sources.begin(), sources.end(),
                                         [&](const AnimatorState* o) { return o->name == s.name; });
            if (s.name.empty() || duplicate) continue;
            sources.push_back(&s);
            auto& run = layer.states.emplace_back();
            run.name = s.name;
            run.shortHash = StringToHash(s.name);
            // For a state "open" in the layer "Base Layer" this hashes "Base Layer.open".
            run.fullHash = StringToHash(src.name + "." + s.name);
            run.tagHash = StringToHash(s.tag);
            run.clip = s.motion;
            run.speed = std::isfinite(s.speed) ? s.speed : 1.0f;
            if (!s.speedParameter.empty()) {
                // A parameter that is missing or not a Float leaves the index at -1, so the
                // state's own speed applies alone.
                int p = paramIndex(s.speedParameter);
                if (p >= 0 && playback.params[static_cast<size_t>(p)].def.type ==
                                  AnimatorControllerParameterType::Float)
                    run.speedParameter = p;
            }
            for (const auto& entry : s.behaviours) {
                std::unique_ptr<StateMachineBehaviour> b;
                try {
                    b = entry.factory ? entry.factory()
                                      : StateMachineBehaviourRegistry::Create(entry.typeName);
                } catch (...) {
                    Engine::Log::Exception(std::current_exception(),
                                           "[Anim] making behaviour '" + entry.typeName + "'");
                }
                // A factory that threw leaves b null as well, so it is logged both as an exception
                // and here.
                if (b)
                    run.behaviours.push_back(std::move(b));
                else
                    Engine::Log::Warning("[Anim] Animator on '" + who + "': state '" + s.name +
                                         "' has unknown behaviour '" + entry.typeName +
                                         "'; it is left out");
            }
        }
        // Turns a transition's names into indices. If anything in it cannot be used, the whole
        // transition is dropped: leaving out just one condition would let it fire more readily
        // than it was written to.
        auto compile = [&](const AnimatorStateTransition& t,
                           std::vector<Detail::AnimatorTransition>& out) {
            Detail::AnimatorTransition ct;
            ct.destination = -1;
            for (size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].name == t.destinationState)
                    ct.destination = static_cast<int>(i);
            if (ct.destination < 0) return;
            // With neither exit time nor conditions nothing would hold it back, and it would be
            // taken at once on every visit to the state.
            if (!t.hasExitTime && t.conditions.empty()) return;
            if (t.hasExitTime && !(std::isfinite(t.exitTime) && t.exitTime >= 0)) return;
            for (const auto& cond : t.conditions) {
                int p = paramIndex(cond.parameter);
                if (p < 0 ||
                    !ConditionModeFits(cond.mode, playback.params[static_cast<size_t>(p)].def.type))
                    return;
                ct.conditions.push_back({cond.mode, p, cond.threshold});
            }
            ct.hasExitTime = t.hasExitTime;
            ct.exitTime = t.exitTime;
            // Negative and non-finite offsets both become a start at 0.
            ct.offset = std::isfinite(t.offset) ? std::max(0.0f, t.offset) : 0.0f;
            ct.canTransitionToSelf = t.canTransitionToSelf;
            out.push_back(std::move(ct));
        };
        // A second pass, once the layer has all its states, because a transition may lead to a
        // state listed after its own.
        for (size_t i = 0; i < sources.size(); ++i)
            for (const auto& t : sources[i]->transitions)
                compile(t, layer.states[i].transitions);
        for (const auto& t : src.anyStateTransitions)
            compile(t, layer.any);
        if (!layer.states.empty()) {
            // The first state is the default unless the controller names another one that exists.
            layer.defaultState = 0;
            for (size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].name == src.defaultState)
                    layer.defaultState = static_cast<int>(i);
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and controller

Animator::Animator() = default;

Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : _controller(std::move(controller)) {}

Animator::~Animator() = default;

// The new epoch ends a step that is running. That step holds its own pointer to the old playback,
// so dropping ours here does not pull the layers from under it.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    _playback.reset();
    // A playback compiled from now on starts out reset, so a reset put off by OnDisable has
    // nothing left to do.
    _needsReset = false;
    ++_epoch;
    Ready();
}

// Returns the playback, compiling it on first need, or null without a controller. Getters come
// through here too, which is why it is const and casts that away to reset.
Animator::Playback* Animator::Ready() const {
    if (!_playback && _controller) {
        auto playback = std::make_shared<Playback>();
        CompileInto(*_controller, name(), *playback);
        // Assigned only when compiling has finished, and before the reset, which works on
        // _playback.
        _playback = std::move(playback);
        const_cast<Animator*>(this)->ResetPlayback();
    }
    return _playback.get();
}

void Animator::ResetPlayback() {
    // Ends a step in progress even when the playback stays the same; without it the step would go
    // on from a position that has just been put back.
    ++_epoch;
    if (!_playback) return;
    for (auto& p : _playback->params) {
        p.f = p.def.defaultFloat;
        p.i = p.def.defaultInt;
        p.b = p.def.defaultBool;
    }
    // Bindings are left as they are: entering the default state binds again,
    // and a pose being written may still point into them.
    for (auto& layer : _playback->layers) {
        layer.weight = layer.defaultWeight;
        layer.state = layer.defaultState;
        layer.time = 0;
        layer.entered = false;
        layer.eventsFromInclusive = true;
        layer.hasPending = false;
    }
}

void Animator::Rebind() {
    if (Ready()) ResetPlayback();
}

void Animator::OnEnable() {
    _registration = AnimationSystem::Current().Register(*this);
    // Takes the controller now, so its problems are logged when it arrives.
    Ready();
    // Carries out the reset that OnDisable put off. The default state is then entered by the next
    // step, not here.
    if (_needsReset) {
        _needsReset = false;
        if (_playback) ResetPlayback();
    }
}

void Animator::OnDisable() {
    _registration.Reset();
    // Only marked, so that parameters and state can still be read as they were while the Animator
    // is disabled.
    if (!_keepStateOnDisable) _needsReset = true;
}

void Animator::WarnOnce(const std::string& message) const {
    // insert reports whether the text is new, so each distinct message is logged once per
    // Animator.
    if (_warned.insert(message).second) Engine::Log::Warning(message);
}

// Lists the behaviours by layer, then state, then their order in the state. The playback owns
// them, so the pointers go stale when the controller is replaced.
std::vector<StateMachineBehaviour*> Animator::Behaviours() const {
    std::vector<StateMachineBehaviour*> out;
    if (Playback* pb = Ready())
        for (const auto& layer : pb->layers)
            for (const auto& s : layer.states)
                for (const auto& b : s.behaviours)
                    out.push_back(b.get());
    return out;
}

// ---------------------------------------------------------------------------
// Parameters

Animator::Param* Animator::FindParam(int id, std::string_view label, int expectedTypes,
                                     const char* what) const {
    Playback* pb = Ready();
    if (!pb) {
        WarnOnce("[Anim] Animator on '" + name() + "' has no controller; " + what + " ignored");
        return nullptr;
    }
    int index = pb->FindParam(id);
    // Callers that pass only a hash see it in the log as "#" and the number.
    std::string shown = label.empty() ? "#" + std::to_string(id) : std::string(label);
    if (index < 0) {
        WarnOnce("[Anim] Animator on '" + name() + "': parameter '" + shown + "' does not exist");
        return nullptr;
    }
    Param& p = pb->params[static_cast<size_t>(index)];
    // Refuses a type the caller does not accept, so a value cannot land in a field that the
    // conditions of this type do not read. Setters then do nothing and getters return 0 or false.
    if (!(MaskOf(p.def.type) & expectedTypes)) {
        WarnOnce("[Anim] Animator on '" + name() + "': parameter '" + p.def.name + "' is " +
                 ParameterTypeName(p.def.type) + "; " + what + " ignored");
        return nullptr;
    }
    return &p;
}

void Animator::SetFloat(int id, float value, std::string_view label) {
    if (Param* p = FindParam(id, label, kFloatMask, "SetFloat")) p->f = value;
}
float Animator::GetFloat(int id, std::string_view label) const {
    const Param* p = FindParam(id, label, kFloatMask, "GetFloat");
    return p ? p->f : 0.0f;
}
void Animator::SetInteger(int id, int value, std::string_view label) {
    if (Param* p = FindParam(id, label, kIntMask, "SetInteger")) p->i = value;
}
int Animator::GetInteger(int id, std::string_view label) const {
    const Param* p = FindParam(id, label, kIntMask, "GetInteger");
    return p ? p->i : 0;
}
void Animator::SetBool(int id, bool value, std::string_view label) {
    // Triggers are accepted too, since they keep their state in the same field as a Bool.
    if (Param* p = FindParam(id, label, kBoolMask | kTriggerMask, "SetBool")) p->b = value;
}
bool Animator::GetBool(int id, std::string_view label) const {
    const Param* p = FindParam(id, label, kBoolMask | kTriggerMask, "GetBool");
    return p && p->b;
}
void Animator::SetTrigger(int id, bool value, std::string_view label) {
    // ResetTrigger arrives here with value false; the name passed on serves the log only.
    if (Param* p = FindParam(id, label, kTriggerMask, value ? "SetTrigger" : "ResetTrigger"))
        p->b = value;
}

bool Animator::HasParameter(int id) const {
    Playback* pb = Ready();
    return pb && pb->FindParam(id) >= 0;
}

int Animator::parameterCount() const {
    Playback* pb = Ready();
    return pb ? static_cast<int>(pb->params.size()) : 0;
}

const AnimatorControllerParameter* Animator::GetParameter(int index) const {
    Playback* pb = Ready();
    if (!pb || index < 0 || index >= static_cast<int>(pb->params.size())) return nullptr;
    // Points into the playback and is valid until the controller is replaced.
    return &pb->params[static_cast<size_t>(index)].def;
}

// ---------------------------------------------------------------------------
// Layers and states

int Animator::layerCount() const {
    Playback* pb = Ready();
    return pb ? static_cast<int>(pb->layers.size()) : 0;
}

std::string Animator::GetLayerName(int layerIndex) const {
    // layerCount() compiles the playback if needed and gives 0 without one, so an index that
    // passes this check proves _playback is set. The other layer calls rely on the same thing.
    if (layerIndex < 0 || layerIndex >= layerCount()) return {};
    return _playback->layers[static_cast<size_t>(layerIndex)].name;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    for (int i = 0; i < layerCount(); ++i)
        if (_playback->layers[static_cast<size_t>(i)].name == layerName) return i;
    return -1;
}

float Animator::GetLayerWeight(int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= layerCount()) return 0;
    // The base layer reports 1 even if another weight was stored for it, in line with WritePose.
    return layerIndex == 0 ? 1.0f : _playback->layers[static_cast<size_t>(layerIndex)].weight;
}

void Animator::SetLayerWeight(int layerIndex, float weight) {
    // NaN has to be refused here because clamp would let it through.
    if (layerIndex < 0 || layerIndex >= layerCount() || std::isnan(weight)) return;
    _playback->layers[static_cast<size_t>(layerIndex)].weight = std::clamp(weight, 0.0f, 1.0f);
}

bool Animator::HasState(int layerIndex, int stateId) const {
    if (layerIndex < 0 || layerIndex >= layerCount()) return false;
    return _playback->layers[static_cast<size_t>(layerIndex)].FindState(stateId) >= 0;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    PlayHash(StringToHash(stateName), layer, normalizedTime, stateName);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    PlayHash(stateNameHash, layer, normalizedTime, {});
}

// Looks the state up and leaves a request; the switch happens in the next step, so until then the
// current state info still shows the old state.
void Animator::PlayHash(int hash, int layer, float normalizedTime, std::string_view label) {
    Playback* pb = Ready();
    if (!pb) {
        WarnOnce("[Anim] Animator on '" + name() + "' has no controller; Play ignored");
        return;
    }
    std::string shown = label.empty() ? "#" + std::to_string(hash) : std::string(label);
    int count = static_cast<int>(pb->layers.size());
    // -1 asks for the first layer that has the state.
    if (layer < -1 || layer >= count) {
        WarnOnce("[Anim] Animator on '" + name() + "': Play of '" + shown + "' on layer " +
                 std::to_string(layer) + ", which does not exist");
        return;
    }
    // With -1 this runs over every layer, with 2 over 2 alone.
    for (int li = layer < 0 ? 0 : layer; li < (layer < 0 ? count : layer + 1); ++li) {
        Layer& l = pb->layers[static_cast<size_t>(li)];
        int state = l.FindState(hash);
        if (state < 0) continue;
        l.hasPending = true;
        l.pendingState = state;
        l.pendingTime = normalizedTime;
        return;
    }
    WarnOnce("[Anim] Animator on '" + name() + "': Play of unknown state '" + shown + "'");
}

AnimatorStateInfo Animator::StateInfo(const Layer& layer, int state) const {
    AnimatorStateInfo info;
    if (state < 0 || state >= static_cast<int>(layer.states.size())) return info;
    const auto& s = layer.states[static_cast<size_t>(state)];
    double duration = s.Duration();
    info.fullPathHash = s.fullHash;
    info.shortNameHash = s.shortHash;
    info.tagHash = s.tagHash;
    info.length = static_cast<float>(duration);
    // Keeps counting over loops: 1.25 s in a 0.5 s state gives 2.5. A state that is not the
    // current one reports 0.
    info.normalizedTime = layer.state == state ? static_cast<float>(layer.time / duration) : 0;
    info.speed = s.speed;
    info.speedMultiplier =
        s.speedParameter >= 0 ? _playback->params[static_cast<size_t>(s.speedParameter)].f : 1.0f;
    info.loop = s.Loops();
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= layerCount()) return {};
    const Layer& layer = _playback->layers[static_cast<size_t>(layerIndex)];
    return StateInfo(layer, layer.state);
}

// ---------------------------------------------------------------------------
// Stepping

bool Animator::Alive(const StepContext& ctx) const {
    // Asked after each callback that may have changed something. IsAlive comes first so the other
    // tests are made only on a live Animator; the last two catch a new controller and a rebind.
    return IsAlive() && isActiveAndEnabled() && _playback == ctx.playback && _epoch == ctx.epoch;
}

void Animator::Step(float deltaTime) {
    if (_stepping) {
        WarnOnce("[Anim] Animator on '" + name() + "': Step from inside its own step is ignored");
        return;
    }
    if (!Ready() || !isActiveAndEnabled()) return;
    // A bad or negative delta becomes 0 and the step still runs, so a pending Play and transitions
    // whose conditions hold are taken even when no time passes.
    double dt = std::isfinite(deltaTime) && deltaTime > 0 ? deltaTime : 0.0;
    double rate = _speed;
    // Written as !(rate >= 0) so that NaN is caught too. A speed of exactly 0 is a normal pause
    // and gives no warning.
    if (!(rate >= 0) || !std::isfinite(rate)) {
        WarnOnce("[Anim] Animator on '" + name() + "': speed " + std::to_string(_speed) +
                 " holds it still");
        rate = 0;
    }
    _stepping = true;
    // Clears the flag on every way out, exceptions included; left set, it would make all later
    // steps be ignored.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{_stepping};

    StepContext ctx{_playback, _epoch};
    for (size_t li = 0; li < ctx.playback->layers.size(); ++li) {
        ctx.switches = 0;
        // False means the Animator is no longer in the state the step began with, so the remaining
        // layers are left alone.
        if (!StepLayer(ctx, static_cast<int>(li), dt * rate)) break;
    }
    // Does not ask for enabled, unlike Alive: the pose is still written when a receiver merely
    // switched the object off during the step.
    if (IsAlive() && _playback == ctx.playback && _epoch == ctx.epoch) WritePose(*ctx.playback);
}

// Moves one layer on by dt seconds, already scaled by the Animator's speed. Returns false when a
// callback has ended the whole step.
bool Animator::StepLayer(StepContext& ctx, int li, double dt) {
    Layer& layer = ctx.playback->layers[static_cast<size_t>(li)];
    if (layer.states.empty() || layer.state < 0) return true;

    if (layer.hasPending) {
        // Cleared before any callback runs, so a Play made from OnStateExit or OnStateEnter stays
        // pending for the next step.
        layer.hasPending = false;
        int target = layer.pendingState;
        float nt = layer.pendingTime;
        // Play without a time on the state already running leaves it to go on; any other Play
        // restarts, even into the same state.
        bool goesOn = nt == kContinueOrStart && layer.entered && layer.state == target;
        if (!goesOn) {
            // The time comes in lengths of the target, so 0.5 on a 2 s state starts at 1 s.
            // Anything not finite or not above 0 starts at the beginning.
            double start = std::isfinite(nt) && nt > 0
                               ? nt * layer.states[static_cast<size_t>(target)].Duration()
                               : 0.0;
            // Exits only a state that was entered, which keeps OnStateExit paired with
            // OnStateEnter.
            if (layer.entered && !ExitState(ctx, li)) return false;
            if (!EnterState(ctx, li, target, start)) return false;
        }
    }
    // The first step after a reset, or one after a step cut short during an exit, arrives here.
    if (!layer.entered && !EnterState(ctx, li, layer.state, layer.time)) return false;

    Playback& pb = *ctx.playback;
    double remaining = dt;
    for (int segment = 0; segment < kMaxSegmentsPerStep; ++segment) {
        // Fetched anew each round, since a switch changes layer.state.
        const auto& state = layer.states[static_cast<size_t>(layer.state)];
        const double duration = state.Duration();
        const bool canSwitch = ctx.switches < kMaxSwitchesPerStep;
        auto eligible = [&](const Detail::AnimatorTransition& t, bool fromAny) {
            // Without this an any-state condition that stays true, such as an int equal to 1,
            // would restart its own destination again and again.
            return !(fromAny && t.destination == layer.state && !t.canTransitionToSelf);
        };

        // A transition that holds now.
        const Detail::AnimatorTransition* now = nullptr;
        if (canSwitch) {
            auto ready = [&](const Detail::AnimatorTransition& t) {
                if (t.hasExitTime) {
                    // In a looping state an exit time below 1 comes round in each cycle. It counts
                    // only at the moment it is passed, which `consider` finds, and not for the
                    // rest of the cycle.
                    if (state.Loops() && t.exitTime < 1) return false;  // only as it passes
                    if (layer.time + kTimeEpsilon < t.exitTime * duration) return false;
                }
                return pb.Holds(t);
            };
            // Any-state transitions go before the state's own, and within each list the first that
            // holds is taken.
            for (const auto& t : layer.any)
                if (eligible(t, true) && ready(t)) {
                    now = &t;
                    break;
                }
            if (!now)
                for (const auto& t : state.transitions)
                    if (ready(t)) {
                        now = &t;
                        break;
                    }
        }
        if (now) {
            if (!Switch(ctx, li, *now)) return false;
            // The switch used up no time, so the new state gets all that is left of the frame.
            continue;
        }

        // Advance, stopping at the first exit time passed whose conditions hold.
        const double rate = pb.Rate(state);
        const double from = layer.time;
        // `remaining` is frame time and `to` is state time: 0.1 s left at rate 2 moves the state
        // by 0.2 s.
        double to = from + remaining * rate;
        const Detail::AnimatorTransition* atExit = nullptr;
        if (canSwitch && to > from) {
            double best = 0;
            auto consider = [&](const Detail::AnimatorTransition& t) {
                if (!t.hasExitTime || !pb.Holds(t)) return;
                double point;
                if (state.Loops() && t.exitTime < 1) {
                    // Finds the next cycle whose exit point lies after `from`. With a 0.5 s state,
                    // exit time 0.5 and from = 0.6: floor(1.2 - 0.5) + 1 = 1, so the point is (1 +
                    // 0.5) * 0.5 = 0.75 s. Starting right on 0.75 gives cycle 2 and 1.25 s, so a
                    // point is not met twice.
                    double k = std::floor((from + kTimeEpsilon) / duration - t.exitTime) + 1;
                    point = (std::max(0.0, k) + t.exitTime) * duration;
                } else {
                    point = t.exitTime * duration;
                    // A point already behind was the business of `ready` above.
                    if (point <= from + kTimeEpsilon) return;
                }
                if (point > to + kTimeEpsilon) return;
                // The earliest point wins; on a tie the one considered first stays, which puts
                // any-state transitions ahead.
                if (!atExit || point < best) {
                    atExit = &t;
                    best = point;
                }
            };
            for (const auto& t : layer.any)
                if (eligible(t, true)) consider(t);
            for (const auto& t : state.transitions)
                consider(t);
            // Cuts the stretch at the exit point, so events that lie beyond it in the old clip are
            // not fired.
            if (atExit) to = best;
        }
        if (!FireEvents(ctx, li, from, to)) return false;
        // Set only after the events, so a receiver that asks for the state info still sees the
        // time at the start of the stretch.
        layer.time = to;
        // Converts state time back to frame time: going from 0.4 to 0.5 s at rate 2 costs 0.05 s.
        // At rate 0 nothing more can happen in this frame.
        remaining = rate > 0 ? std::max(0.0, remaining - (to - from) / rate) : 0.0;
        if (atExit) {
            // The events on the way may have changed the parameters.
            if (pb.Holds(*atExit) && !Switch(ctx, li, *atExit)) return false;
            // Goes round again in both cases: in the new state after a switch, or onward from the
            // exit point if the events made the conditions fail.
            continue;
        }
        break;
    }

    // Only the state the layer ends up in gets OnStateUpdate, also in the step that entered it;
    // states passed through on the way get enter and exit alone.
    const auto& state = layer.states[static_cast<size_t>(layer.state)];
    AnimatorStateInfo info = StateInfo(layer, layer.state);
    for (size_t i = 0; i < state.behaviours.size(); ++i) {
        try {
            state.behaviours[i]->OnStateUpdate(*this, info, li);
        } catch (...) {
            Engine::Log::Exception(
                std::current_exception(),
                "[Anim] OnStateUpdate of state '" + state.name + "' on '" + name() + "'");
        }
        if (!Alive(ctx)) return false;
    }
    return true;
}

// Takes a transition: consumes its triggers, leaves the current state and enters the destination.
bool Animator::Switch(StepContext& ctx, int li, const Detail::AnimatorTransition& t) {
    Playback& pb = *ctx.playback;
    for (const auto& c : t.conditions) {
        Param& p = pb.params[static_cast<size_t>(c.parameter)];
        // Only the triggers this transition names are used up; others stay set until a transition
        // needs them. It is done before the callbacks, so a trigger set from OnStateExit or
        // OnStateEnter survives.
        if (p.def.type == AnimatorControllerParameterType::Trigger) p.b = false;
    }
    ++ctx.switches;
    // Copied: the transition lives in the state being left.
    const int destination = t.destination;
    const float offset = t.offset;
    if (!ExitState(ctx, li)) return false;
    Layer& layer = pb.layers[static_cast<size_t>(li)];
    // An offset of 0.25 into a 2 s state starts it at 0.5 s.
    double start = offset * layer.states[static_cast<size_t>(destination)].Duration();
    return EnterState(ctx, li, destination, start);
}

bool Animator::ExitState(StepContext& ctx, int li) {
    Layer& layer = ctx.playback->layers[static_cast<size_t>(li)];
    const auto& state = layer.states[static_cast<size_t>(layer.state)];
    AnimatorStateInfo info = StateInfo(layer, layer.state);
    // Cleared before the callbacks, so a step cut short by one of them cannot run OnStateExit a
    // second time for the same entry.
    layer.entered = false;
    for (size_t i = 0; i < state.behaviours.size(); ++i) {
        try {
            state.behaviours[i]->OnStateExit(*this, info, li);
        } catch (...) {
            Engine::Log::Exception(
                std::current_exception(),
                "[Anim] OnStateExit of state '" + state.name + "' on '" + name() + "'");
        }
        if (!Alive(ctx)) return false;
    }
    return true;
}

// Moves the layer to the state at `time` seconds. Position and binding are all set before
// OnStateEnter runs, so a behaviour that queries the Animator sees the new state.
bool Animator::EnterState(StepContext& ctx, int li, int stateIndex, double time) {
    Layer& layer = ctx.playback->layers[static_cast<size_t>(li)];
    const auto& state = layer.states[static_cast<size_t>(stateIndex)];
    layer.state = stateIndex;
    layer.time = time;
    layer.entered = true;
    layer.eventsFromInclusive = true;
    layer.binding.Bind(gameObject(), state.clip);
    AnimatorStateInfo info = StateInfo(layer, stateIndex);
    for (size_t i = 0; i < state.behaviours.size(); ++i) {
        try {
            state.behaviours[i]->OnStateEnter(*this, info, li);
        } catch (...) {
            Engine::Log::Exception(
                std::current_exception(),
                "[Anim] OnStateEnter of state '" + state.name + "' on '" + name() + "'");
        }
        if (!Alive(ctx)) return false;
    }
    return true;
}

// Delivers the clip events between two state times, in the order they were collected. Returns
// false if a receiver has ended the step.
bool Animator::FireEvents(StepContext& ctx, int li, double from, double to) {
    Layer& layer = ctx.playback->layers[static_cast<size_t>(li)];
    const auto& state = layer.states[static_cast<size_t>(layer.state)];
    bool inclusive = layer.eventsFromInclusive;
    // Cleared even when the state has no events, since any stretch counts as the first one.
    layer.eventsFromInclusive = false;
    if (!state.clip || state.clip->events().empty()) return true;
    // Keeps the clip alive while receivers run, whatever they do to the controller.
    std::shared_ptr<const AnimationClip> clip = state.clip;
    std::vector<Detail::EventHit> hits;
    Detail::CollectEventHits(*clip, state.Wrap(), from, to, inclusive, hits);
    const uint64_t version = clip->version();
    for (const auto& hit : hits) {
        // A receiver that rebuilt the clip ends this stretch's events.
        if (clip->version() != version || hit.index >= clip->events().size()) break;
        // A copy, because the receiver may change the clip's event list while it is handling this
        // one.
        AnimationEvent event = clip->events()[hit.index];
        Detail::DeliverAnimationEvent(gameObject(), *clip, event, _warnedEvents);
        if (!Alive(ctx)) return false;
    }
    return true;
}

// Samples the layers into one buffer in layer order, each with its weight, and applies the result
// at the end, so the object never shows a half-blended pose.
void Animator::WritePose(Playback& pb) {
    pb.pose.Begin(pb.layers.size() > 1);
    for (size_t li = 0; li < pb.layers.size(); ++li) {
        Layer& layer = pb.layers[li];
        // A state that was left without the next being entered adds nothing.
        if (layer.state < 0 || !layer.entered) continue;
        float weight = li == 0 ? 1.0f : layer.weight;
        if (!(weight > 0)) continue;
        const auto& state = layer.states[static_cast<size_t>(layer.state)];
        if (!state.clip) continue;
        // EnterState has bound the clip already; this covers a binding that no longer fits it.
        if (!layer.binding.IsBoundTo(state.clip.get()))
            layer.binding.Bind(gameObject(), state.clip);
        // layer.time grows without limit, so it is mapped into the clip by the wrap mode first.
        layer.binding.Sample(Detail::ClipTime(*state.clip, state.Wrap(), layer.time), weight,
                             pb.pose);
    }
    pb.pose.Apply();
}

}  // namespace Anim
