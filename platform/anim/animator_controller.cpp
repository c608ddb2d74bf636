/*
 * Builds, searches and checks the description of a state machine, whose parameters, states and
 * transitions are linked by plain names. Parts can therefore be added in any order, and the links
 * are not checked until Validate walks the whole controller and returns its findings as text. The
 * JSON path goes from FromJsonText to FromJson, which uses Reader to turn members into typed
 * values or throw. FromJson reads clips before layers, since states look up their motions there,
 * and runs Validate last, once every state and parameter a transition may name has been read.
 */
#include "platform/anim/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

namespace Anim {

const char* ParameterTypeName(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float:
            return "Float";
        case AnimatorControllerParameterType::Int:
            return "Int";
        case AnimatorControllerParameterType::Bool:
            return "Bool";
        case AnimatorControllerParameterType::Trigger:
            return "Trigger";
    }
    return "Unknown";
}

// These spellings are also part of the JSON format: Reader::Transition matches a condition's
// "mode" against them, so renaming one changes which files load.
const char* ConditionModeName(AnimatorConditionMode mode) {
    switch (mode) {
        case AnimatorConditionMode::If:
            return "If";
        case AnimatorConditionMode::IfNot:
            return "IfNot";
        case AnimatorConditionMode::Greater:
            return "Greater";
        case AnimatorConditionMode::Less:
            return "Less";
        case AnimatorConditionMode::Equals:
            return "Equals";
        case AnimatorConditionMode::NotEqual:
            return "NotEqual";
    }
    return "Unknown";
}

// Compares names exactly and returns the first match, so of two states with one name only the
// earlier is found. The pointer aims into the deque: appending states keeps it valid, erasing may
// not.
AnimatorState* AnimatorControllerLayer::FindState(std::string_view stateName) {
    for (auto& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

const AnimatorState* AnimatorControllerLayer::FindState(std::string_view stateName) const {
    for (const auto& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

// Appends without looking for an equal name; Validate reports duplicates later. The reference is
// to the stored entry, so callers can go on to set its default.
AnimatorControllerParameter& AnimatorController::AddParameter(
    std::string parameterName, AnimatorControllerParameterType type) {
    parameters.push_back({});
    parameters.back().name = std::move(parameterName);
    parameters.back().type = type;
    return parameters.back();
}

AnimatorControllerLayer& AnimatorController::AddLayer(std::string layerName) {
    layers.push_back({});
    layers.back().name = std::move(layerName);
    return layers.back();
}

// Null when no parameter has that name. Validate relies on this first match, so with "on" declared
// as Bool and again as Float, conditions are judged against Bool.
const AnimatorControllerParameter* AnimatorController::FindParameter(
    std::string_view parameterName) const {
    for (const auto& p : parameters)
        if (p.name == parameterName) return &p;
    return nullptr;
}

// An Int takes the four comparisons, a Float only Greater and Less, and a Bool or Trigger only If
// and IfNot. Equals on a Float is thus refused.
bool ConditionModeFits(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorControllerParameterType;
    switch (mode) {
        case M::If:
        case M::IfNot:
            return type == T::Bool || type == T::Trigger;
        case M::Greater:
        case M::Less:
            return type == T::Int || type == T::Float;
        case M::Equals:
        case M::NotEqual:
            return type == T::Int;
    }
    return false;
}

namespace {

// Adds a line per fault instead of stopping at the first: a transition to a missing state that
// also tests a missing parameter gives two. `where` is the prefix naming the layer and the state
// left, or the layer's any state.
void ValidateTransition(const AnimatorController& c, const AnimatorControllerLayer& layer,
                        const AnimatorStateTransition& t, const std::string& where,
                        std::vector<std::string>& out) {
    if (!layer.FindState(t.destinationState))
        out.push_back(where + ": transition to unknown state '" + t.destinationState + "'");
    // The exit time is judged only when hasExitTime is set. The comparison with 0 would already
    // reject NaN, but infinity would pass it, hence isfinite.
    if (t.hasExitTime && !(std::isfinite(t.exitTime) && t.exitTime >= 0))
        out.push_back(where + ": transition to '" + t.destinationState +
                      "' has an exit time that is not a finite number of 0 or more");
    if (!t.hasExitTime && t.conditions.empty())
        out.push_back(where + ": transition to '" + t.destinationState +
                      "' has neither a condition nor an exit time");
    for (const auto& cond : t.conditions) {
        const auto* p = c.FindParameter(cond.parameter);
        if (!p) {
            out.push_back(where + ": transition to '" + t.destinationState +
                          "' tests unknown parameter '" + cond.parameter + "'");
        } else if (!ConditionModeFits(cond.mode, p->type)) {
            out.push_back(where + ": transition to '" + t.destinationState + "' tests " +
                          ParameterTypeName(p->type) + " parameter '" + cond.parameter + "' with " +
                          ConditionModeName(cond.mode));
        }
    }
}

}  // namespace

std::vector<std::string> AnimatorController::Validate() const {
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const auto& p : parameters) {
        // Nameless parameters stay out of the set, so two of them give two lines about a missing
        // name and none about a duplicate. insert reports false for a name already there: "on"
        // declared three times gives two lines.
        if (p.name.empty())
            out.push_back("a parameter has no name");
        else if (!seen.insert(p.name).second)
            out.push_back("parameter '" + p.name + "' is declared twice");
    }
    // The set is reused for layer names. Without the clear, a layer named like a parameter would
    // be reported as a duplicate.
    seen.clear();
    for (const auto& layer : layers) {
        std::string lw = "layer '" + layer.name + "'";
        if (!seen.insert(layer.name).second) out.push_back(lw + " is declared twice");
        // A fresh set for each layer, because destinations are looked up within one layer: "idle"
        // may appear in two layers, but not twice in one.
        std::set<std::string> states;
        for (const auto& s : layer.states) {
            std::string sw = lw + " state '" + s.name + "'";
            if (s.name.empty())
                out.push_back(lw + ": a state has no name");
            else if (!states.insert(s.name).second)
                out.push_back(sw + " is declared twice");
            if (!std::isfinite(s.speed)) out.push_back(sw + ": speed is not finite");
            if (!s.speedParameter.empty()) {
                const auto* p = FindParameter(s.speedParameter);
                if (!p || p->type != AnimatorControllerParameterType::Float)
                    out.push_back(sw + ": speed parameter '" + s.speedParameter +
                                  "' is not a Float parameter");
            }
            for (const auto& t : s.transitions)
                ValidateTransition(*this, layer, t, sw, out);
        }
        for (const auto& t : layer.anyStateTransitions)
            ValidateTransition(*this, layer, t, lw + " any state", out);
        if (!layer.defaultState.empty() && !layer.FindState(layer.defaultState))
            out.push_back(lw + ": unknown default state '" + layer.defaultState + "'");
        if (!std::isfinite(layer.defaultWeight)) out.push_back(lw + ": weight is not finite");
    }
    return out;
}

// ---------------------------------------------------------------------------
// JSON

namespace {

using Json = nlohmann::ordered_json;

// Typed access to JSON members for FromJson. The typed getters keep two cases apart: an absent
// member gives the fallback, while a present one of the wrong type throws. An explicit null counts
// as present, so "speed": null fails instead of giving 1. `where` is the text that opens the
// message.
struct Reader {
    std::string controller;

    // The quoted name is empty until FromJson has read it. Being noreturn, this lets the resolve
    // lambda end without a return value.
    [[noreturn]] void Fail(const std::string& what) const {
        throw AnimationFormatError("AnimatorController '" + controller + "': " + what);
    }
    const Json* Member(const Json& j, const char* key) const {
        return j.contains(key) ? &j.at(key) : nullptr;
    }
    // `required` asks only that the member is present: a state with "name": "" passes here and is
    // reported by Validate.
    std::string String(const Json& j, const char* key, const std::string& where,
                       bool required = false) const {
        const Json* v = Member(j, key);
        if (!v) {
            if (required) Fail(where + " needs \"" + key + "\"");
            return {};
        }
        if (!v->is_string()) Fail(where + " \"" + key + "\" must be a string");
        return v->get<std::string>();
    }
    float Float(const Json& j, const char* key, float fallback, const std::string& where) const {
        const Json* v = Member(j, key);
        if (!v) return fallback;
        if (!v->is_number()) Fail(where + " \"" + key + "\" must be a number");
        return v->get<float>();
    }
    bool Bool(const Json& j, const char* key, bool fallback, const std::string& where) const {
        const Json* v = Member(j, key);
        if (!v) return fallback;
        if (!v->is_boolean()) Fail(where + " \"" + key + "\" must be true or false");
        return v->get<bool>();
    }
    const Json& Array(const Json& j, const char* key, const std::string& where) const {
        // Callers get a reference, so the empty array used for a missing member has to outlive the
        // call; hence static.
        static const Json empty = Json::array();
        const Json* v = Member(j, key);
        if (!v) return empty;
        if (!v->is_array()) Fail(where + " \"" + key + "\" must be an array");
        return *v;
    }
    void Object(const Json& j, const std::string& where) const {
        if (!j.is_object()) Fail(where + " must be an object");
    }

    // Does not check that the destination or the parameters exist: a state may point to one
    // further down the list that has not been read yet. Validate checks both at the end.
    AnimatorStateTransition Transition(const Json& j, const std::string& where) const {
        Object(j, where);
        AnimatorStateTransition t;
        t.destinationState = String(j, "to", where, true);
        std::string tw = where + " transition to '" + t.destinationState + "'";
        t.hasExitTime = Bool(j, "hasExitTime", false, tw);
        t.exitTime = Float(j, "exitTime", 1, tw);
        t.duration = Float(j, "duration", 0, tw);
        t.offset = Float(j, "offset", 0, tw);
        t.canTransitionToSelf = Bool(j, "canTransitionToSelf", false, tw);
        const Json& conds = Array(j, "conditions", tw);
        for (size_t i = 0; i < conds.size(); ++i) {
            std::string cw = tw + " condition " + std::to_string(i);
            Object(conds[i], cw);
            AnimatorCondition c;
            c.parameter = String(conds[i], "parameter", cw, true);
            std::string mode = String(conds[i], "mode", cw, true);
            bool found = false;
            // A new mode has to be added to this list as well as to ConditionModeName, or files
            // using it fail as unknown. The match is exact, so "equals" is refused.
            for (auto m : {AnimatorConditionMode::If, AnimatorConditionMode::IfNot,
                           AnimatorConditionMode::Greater, AnimatorConditionMode::Less,
                           AnimatorConditionMode::Equals, AnimatorConditionMode::NotEqual})
                if (mode == ConditionModeName(m)) {
                    c.mode = m;
                    found = true;
                }
            if (!found) Fail(cw + ": unknown mode '" + mode + "'");
            c.threshold = Float(conds[i], "threshold", 0, cw);
            t.conditions.push_back(std::move(c));
        }
        return t;
    }
};

}  // namespace

// Any fault throws, so a caller never receives a half-read controller. The references returned by
// AddParameter, AddLayer and AddState are held while the entries are filled in.
AnimatorController AnimatorController::FromJson(const nlohmann::ordered_json& j,
                                                const ClipResolver& resolver) {
    Reader r;
    if (!j.is_object()) r.Fail("the JSON must be an object");
    AnimatorController c;
    c.name = r.String(j, "name", "the controller");
    r.controller = c.name;

    std::vector<std::shared_ptr<const AnimationClip>> clips;
    const Json& clipList = r.Array(j, "clips", "the controller");
    for (const auto& cj : clipList) {
        try {
            clips.push_back(std::make_shared<const AnimationClip>(AnimationClip::FromJson(cj)));
        } catch (const AnimationFormatError& e) {
            r.Fail(e.what());
        }
    }
    // Looks in the controller's own clips first, so one of them hides a resolver clip of the same
    // name, and the first of two equal names wins. A null from the resolver counts as not found
    // and ends in Fail.
    auto resolve = [&](const std::string& clipName,
                       const std::string& where) -> std::shared_ptr<const AnimationClip> {
        for (const auto& clip : clips)
            if (clip->name == clipName) return clip;
        if (resolver)
            if (auto clip = resolver(clipName)) return clip;
        r.Fail(where + ": unknown motion '" + clipName + "'");
    };

    const Json& params = r.Array(j, "parameters", "the controller");
    for (size_t i = 0; i < params.size(); ++i) {
        std::string pw = "parameter " + std::to_string(i);
        r.Object(params[i], pw);
        std::string name = r.String(params[i], "name", pw, true);
        std::string type = r.String(params[i], "type", pw, true);
        pw = "parameter '" + name + "'";
        AnimatorControllerParameterType t{};
        if (type == "Float")
            t = AnimatorControllerParameterType::Float;
        else if (type == "Int")
            t = AnimatorControllerParameterType::Int;
        else if (type == "Bool")
            t = AnimatorControllerParameterType::Bool;
        else if (type == "Trigger")
            t = AnimatorControllerParameterType::Trigger;
        else
            r.Fail(pw + ": unknown type '" + type + "'");
        auto& p = c.AddParameter(std::move(name), t);
        // The parameter's type picks both the JSON type accepted and the field filled; the other
        // default fields keep zero or false.
        if (const Json* d = r.Member(params[i], "default")) {
            switch (t) {
                case AnimatorControllerParameterType::Float:
                    if (!d->is_number()) r.Fail(pw + " default must be a number");
                    p.defaultFloat = d->get<float>();
                    break;
                case AnimatorControllerParameterType::Int:
                    // The integer test comes first so that a string fails with this message, not
                    // with the library's exception from get. The range is tested in 64 bits before
                    // narrowing: 3000000000 is above 2147483647 and is refused. So is 1.0, which
                    // the library holds as a floating-point number.
                    if (!d->is_number_integer() ||
                        d->get<int64_t>() < std::numeric_limits<int>::min() ||
                        d->get<int64_t>() > std::numeric_limits<int>::max())
                        r.Fail(pw + " default must be a 32-bit integer");
                    p.defaultInt = d->get<int>();
                    break;
                case AnimatorControllerParameterType::Bool:
                case AnimatorControllerParameterType::Trigger:
                    if (!d->is_boolean()) r.Fail(pw + " default must be true or false");
                    p.defaultBool = d->get<bool>();
                    break;
            }
        }
    }

    const Json& layers = r.Array(j, "layers", "the controller");
    for (size_t li = 0; li < layers.size(); ++li) {
        const Json& lj = layers[li];
        std::string lw = "layer " + std::to_string(li);
        r.Object(lj, lw);
        auto& layer = c.AddLayer(r.String(lj, "name", lw));
        // A missing or empty name is made from the index: the first layer becomes "Base Layer",
        // the third "Layer 2". If another layer already has that name, Validate reports a
        // duplicate.
        if (layer.name.empty()) layer.name = li == 0 ? "Base Layer" : "Layer " + std::to_string(li);
        lw = "layer '" + layer.name + "'";
        layer.defaultWeight = r.Float(lj, "weight", 1, lw);
        layer.defaultState = r.String(lj, "defaultState", lw);
        const Json& states = r.Array(lj, "states", lw);
        for (size_t si = 0; si < states.size(); ++si) {
            const Json& sj = states[si];
            std::string sw = lw + " state " + std::to_string(si);
            r.Object(sj, sw);
            auto& state = layer.AddState(r.String(sj, "name", sw, true));
            sw = lw + " state '" + state.name + "'";
            if (const Json* m = r.Member(sj, "motion")) {
                if (m->is_string()) {
                    state.motion = resolve(m->get<std::string>(), sw);
                } else if (m->is_object()) {
                    try {
                        // An inline clip belongs to this state alone: it is not added to `clips`,
                        // so another state cannot refer to it by name.
                        state.motion =
                            std::make_shared<const AnimationClip>(AnimationClip::FromJson(*m));
                    } catch (const AnimationFormatError& e) {
                        r.Fail(sw + ": " + e.what());
                    }
                } else if (!m->is_null()) {
                    r.Fail(sw + " \"motion\" must be a clip name or a clip");
                }
            }
            state.speed = r.Float(sj, "speed", 1, sw);
            state.speedParameter = r.String(sj, "speedParameter", sw);
            state.tag = r.String(sj, "tag", sw);
            for (const auto& b : r.Array(sj, "behaviours", sw)) {
                if (!b.is_string() || b.get_ref<const std::string&>().empty())
                    r.Fail(sw + " behaviours must be type names");
                state.AddBehaviour(b.get<std::string>());
            }
            for (const auto& tj : r.Array(sj, "transitions", sw))
                state.transitions.push_back(r.Transition(tj, sw));
        }
        for (const auto& tj : r.Array(lj, "anyStateTransitions", lw))
            layer.anyStateTransitions.push_back(r.Transition(tj, lw + " any state"));
    }

    // Faults met while reading stop at the first one; those found here are joined with "; " into a
    // single exception, so they can be corrected together.
    auto problems = c.Validate();
    if (!problems.empty()) {
        std::string text = problems.front();
        for (size_t i = 1; i < problems.size(); ++i)
            text += "; " + problems[i];
        r.Fail(text);
    }
    return c;
}

AnimatorController AnimatorController::FromJsonText(std::string_view text,
                                                    const ClipResolver& resolver) {
    // The last argument turns parser exceptions off. Bad text comes back as a discarded value and
    // is reported as AnimationFormatError, the same type FromJson throws for a faulty description.
    auto j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (j.is_discarded()) throw AnimationFormatError("AnimatorController: the text is not JSON");
    return FromJson(j, resolver);
}

}  // namespace Anim
