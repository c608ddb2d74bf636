/*
 * Ties a clip's curves to objects, mixes the sampled values of one step and writes them out; it
 * also maps playback time to clip time and finds and delivers the events a step passes. Bind
 * resolves each curve's path and property once. A step then runs Begin, Sample for each layer from
 * the lowest up, and Apply. Buffer entries point into the binding's property list, so a binding
 * must not be cleared, rebound or destroyed between Sample and Apply. Targets are kept as handles
 * and looked up at use, so one that has died is passed over.
 */
#include "platform/anim/clip_binding.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/anim/animation_event_receiver.h"
#include "platform/engine/log.h"

namespace Anim::Detail {

namespace {

// The defaults are the fallback: a name that is not recognised is a Custom property, left to the
// object's components.
struct ParsedProperty {
    BoundProperty::Kind kind = BoundProperty::Kind::Custom;
    uint8_t axis = 0;
};

// Accepts several spellings of each built-in property. For "localPosition.x" the part before the
// last dot picks the kind and the single letter after it the axis.
ParsedProperty ParseProperty(std::string_view name) {
    using Kind = BoundProperty::Kind;
    if (name == "m_IsActive" || name == "isActive" || name == "active") return {Kind::Active, 0};
    auto dot = name.rfind('.');
    // Exactly one character must follow the dot: in "localPosition.x" the dot is at 13 and the
    // length is 15.
    if (dot == std::string_view::npos || dot + 2 != name.size()) return {};
    std::string_view base = name.substr(0, dot);
    char c = name.back();
    int axis = c == 'x' ? 0 : c == 'y' ? 1 : c == 'z' ? 2 : c == 'w' ? 3 : -1;
    if (axis < 0) return {};
    auto in = [&](std::initializer_list<std::string_view> names) {
        return std::find(names.begin(), names.end(), base) != names.end();
    };
    // Only a rotation has a w axis, so "localPosition.w" matches nothing here and ends up as
    // Custom.
    if (axis < 3 && in({"localPosition", "m_LocalPosition"}))
        return {Kind::Position, static_cast<uint8_t>(axis)};
    if (axis < 3 && in({"localScale", "m_LocalScale"}))
        return {Kind::Scale, static_cast<uint8_t>(axis)};
    if (axis < 3 && in({"localEulerAngles", "localEulerAnglesRaw", "m_LocalEulerAngles"}))
        return {Kind::Euler, static_cast<uint8_t>(axis)};
    if (in({"localRotation", "m_LocalRotation"}))
        return {Kind::Rotation, static_cast<uint8_t>(axis)};
    return {};
}

// Returns a reference, so the same helper reads and writes. An axis above the last one falls to
// the last component.
float& Axis(Engine::Vector3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}
float& Axis(Engine::Quaternion& q, int axis) {
    return axis == 0 ? q.x : axis == 1 ? q.y : axis == 2 ? q.z : q.w;
}

// Bind sets only the handle that belongs to the kind, so that is the one to identify the target
// by. Keys are compared between properties of equal kind.
uint64_t TargetKey(const BoundProperty& p) {
    switch (p.kind) {
        case BoundProperty::Kind::Active:
            return p.object.id().key();
        case BoundProperty::Kind::Custom:
            return p.custom.id().key();
        default:
            return p.transform.id().key();
    }
}

}  // namespace

void ClipBinding::Clear() {
    _clip.reset();
    _version = 0;
    _properties.clear();
}

// The clip is taken by value, so it survives Clear even when the caller passes the one already
// bound. A null clip leaves the binding empty, and Sample then does nothing.
void ClipBinding::Bind(Engine::GameObject& root, std::shared_ptr<const AnimationClip> clip) {
    Clear();
    _clip = std::move(clip);
    if (!_clip) return;
    _version = _clip->version();
    const auto& curves = _clip->curves();
    for (size_t i = 0; i < curves.size(); ++i) {
        const CurveBinding& binding = curves[i].binding;
        Engine::GameObject* target = &root;
        // An empty path means the root itself.
        if (!binding.path.empty()) {
            Engine::Transform* t = root.transform().Find(binding.path);
            target = t ? &t->gameObject() : nullptr;
        }
        if (!target) {
            // The clip keeps track of the paths already noted and its answer decides whether to
            // log, so binding the same clip again need not repeat the warning.
            if (_clip->NoteUnresolvedPath(binding.path))
                Engine::Log::Warning("[Anim] clip '" + _clip->name + "': no object at path '" +
                                     binding.path + "' under '" + root.name() +
                                     "'; its curves are skipped");
            continue;
        }
        ParsedProperty parsed = ParseProperty(binding.propertyName);
        BoundProperty p;
        p.kind = parsed.kind;
        p.axis = parsed.axis;
        // An index rather than a pointer into the clip's curves. Sample checks it against the
        // current count, in case the clip now has fewer curves.
        p.curve = i;
        if (p.kind == BoundProperty::Kind::Active) {
            p.object = target;
        } else if (p.kind != BoundProperty::Kind::Custom) {
            p.transform = &target->transform();
        } else {
            // The first component that reports a value for the name gets the curve. One that
            // throws is logged and treated as not having the property, and the search goes on.
            for (IAnimatableProperties* c : target->GetComponents<IAnimatableProperties>()) {
                bool has = false;
                try {
                    has = c->GetAnimatedFloat(binding.propertyName).has_value();
                } catch (...) {
                    Engine::Log::Exception(std::current_exception(),
                                           "[Anim] reading '" + binding.propertyName + "'");
                }
                if (has) {
                    p.custom = c;
                    p.property = binding.propertyName;
                    break;
                }
            }
            // The handle is still unset when no component answered.
            if (!p.custom.IsAlive()) {
                if (_clip->NoteUnresolvedPath(binding.path))
                    Engine::Log::Warning("[Anim] clip '" + _clip->name + "': nothing at path '" +
                                         binding.path + "' under '" + root.name() +
                                         "' has the property '" + binding.propertyName +
                                         "'; the curve is skipped");
                continue;
            }
        }
        _properties.push_back(std::move(p));
    }
}

// Hands time to the curves as given, with no wrapping or clamping to the clip's length here.
void ClipBinding::Sample(float time, float weight, PoseBuffer& pose) const {
    if (!_clip) return;
    const auto& curves = _clip->curves();
    for (const auto& p : _properties) {
        if (p.curve >= curves.size()) continue;
        pose.Add(p, curves[p.curve].curve.Evaluate(time), weight);
    }
}

// ---------------------------------------------------------------------------
// Pose

void PoseBuffer::Begin(bool blending) {
    _entries.clear();
    _blending = blending;
}

// Gives the index of the entry for the same target and property, or the entry count when there is
// none. Custom properties all carry axis 0, so they are told apart by name as well.
size_t PoseBuffer::Find(const BoundProperty& p) const {
    // Linear: blending only runs for several layers over a few bindings each.
    uint64_t key = TargetKey(p);
    for (size_t i = 0; i < _entries.size(); ++i) {
        const BoundProperty& q = *_entries[i].property;
        if (q.kind == p.kind && q.axis == p.axis && TargetKey(q) == key &&
            (p.kind != BoundProperty::Kind::Custom || q.property == p.property))
            return i;
    }
    return _entries.size();
}

// Gives the value a first layer is mixed with when its weight is below 1. A dead target, or a
// getter that throws or has no value, counts as 0.
float PoseBuffer::ReadCurrent(const BoundProperty& p) {
    using Kind = BoundProperty::Kind;
    switch (p.kind) {
        case Kind::Active:
            if (auto* go = p.object.Get()) return go->activeSelf() ? 1.0f : 0.0f;
            return 0;
        case Kind::Custom:
            if (auto* c = p.custom.Get()) {
                try {
                    return c->GetAnimatedFloat(p.property).value_or(0.0f);
                } catch (...) {
                    Engine::Log::Exception(std::current_exception(),
                                           "[Anim] reading '" + p.property + "'");
                }
            }
            return 0;
        default:
            break;
    }
    auto* t = p.transform.Get();
    if (!t) return 0;
    switch (p.kind) {
        case Kind::Position: {
            auto v = t->localPosition();
            return Axis(v, p.axis);
        }
        case Kind::Scale: {
            auto v = t->localScale();
            return Axis(v, p.axis);
        }
        case Kind::Euler: {
            auto v = t->localEulerAngles();
            return Axis(v, p.axis);
        }
        case Kind::Rotation: {
            auto q = t->localRotation();
            return Axis(q, p.axis);
        }
        default:
            return 0;
    }
}

void PoseBuffer::Add(const BoundProperty& p, float value, float weight) {
    // Without blending, values are appended with no search and the weight is ignored. If two
    // curves drive the same property, Apply goes through the entries in order and the later one
    // wins.
    if (!_blending) {
        _entries.push_back({&p, value});
        return;
    }
    size_t i = Find(p);
    if (i < _entries.size()) {
        // Moves the value of the layers below towards this one: 1 and 3 at weight 0.5 give 2, and
        // weight 1 replaces it. The result therefore depends on the order in which layers are
        // sampled.
        _entries[i].value += (value - _entries[i].value) * weight;
        return;
    }
    // No lower layer drives this property, so the object's present value stands in for one: a
    // current 10 and a sampled 2 at weight 0.25 give 8.
    if (weight < 1) {
        float current = ReadCurrent(p);
        value = current + (value - current) * weight;
    }
    _entries.push_back({&p, value});
}

// The reference returned holds only until the next call, which may grow the vector and move its
// elements.
PoseBuffer::TransformWrite& PoseBuffer::WriteFor(Engine::Transform* t) {
    // Clips touch few transforms, usually one after another.
    for (auto it = _writes.rbegin(); it != _writes.rend(); ++it)
        if (it->transform == t) return *it;
    _writes.push_back(TransformWrite{});
    _writes.back().transform = t;
    return _writes.back();
}

void PoseBuffer::Apply() {
    using Kind = BoundProperty::Kind;
    // Transform curves arrive one axis at a time, so they are collected per transform first and
    // each of position, scale and rotation is then set once. Custom values have no such grouping
    // and are written right away.
    _writes.clear();
    for (const auto& entry : _entries) {
        const BoundProperty& p = *entry.property;
        if (p.kind == Kind::Active) continue;
        if (p.kind == Kind::Custom) {
            if (auto* c = p.custom.Get()) {
                try {
                    c->SetAnimatedFloat(p.property, entry.value);
                } catch (...) {
                    Engine::Log::Exception(std::current_exception(),
                                           "[Anim] writing '" + p.property + "'");
                }
            }
            continue;
        }
        auto* t = p.transform.Get();
        if (!t) continue;
        TransformWrite& w = WriteFor(t);
        switch (p.kind) {
            case Kind::Position:
                w.position[p.axis] = true;
                Axis(w.p, p.axis) = entry.value;
                break;
            case Kind::Scale:
                w.scale[p.axis] = true;
                Axis(w.s, p.axis) = entry.value;
                break;
            case Kind::Euler:
                w.euler[p.axis] = true;
                Axis(w.e, p.axis) = entry.value;
                break;
            case Kind::Rotation:
                w.rotation[p.axis] = true;
                Axis(w.q, p.axis) = entry.value;
                break;
            default:
                break;
        }
    }
    for (auto& w : _writes) {
        Engine::Transform& t = *w.transform;
        // Custom setters ran during the collecting pass, so a transform met there may be gone by
        // now.
        if (!t.IsAlive()) continue;
        if (w.position[0] || w.position[1] || w.position[2]) {
            // Starts from the present value, so that axes without a curve keep theirs. Scale,
            // rotation and Euler angles below work the same way.
            auto v = t.localPosition();
            for (int a = 0; a < 3; ++a)
                if (w.position[a]) Axis(v, a) = Axis(w.p, a);
            t.SetLocalPosition(v);
        }
        if (w.scale[0] || w.scale[1] || w.scale[2]) {
            auto v = t.localScale();
            for (int a = 0; a < 3; ++a)
                if (w.scale[a]) Axis(v, a) = Axis(w.s, a);
            t.SetLocalScale(v);
        }
        if (w.rotation[0] || w.rotation[1] || w.rotation[2] || w.rotation[3]) {
            auto q = t.localRotation();
            for (int a = 0; a < 4; ++a)
                if (w.rotation[a]) Axis(q, a) = Axis(w.q, a);
            // Components are sampled and mixed separately, so the result is generally not of unit
            // length: (0, 0, 1, 1) has norm 1.41 and becomes about (0, 0, 0.71, 0.71). A zero or
            // non-finite norm cannot be scaled to 1, and identity is used instead.
            float norm = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
            t.SetLocalRotation(norm > 0 && std::isfinite(norm) ? q.normalized()
                                                               : Engine::Quaternion::identity());
        }
        // Comes after the rotation, so if a clip drives both, the angles read here are those of
        // the rotation just written and the animated axes replace theirs.
        if (w.euler[0] || w.euler[1] || w.euler[2]) {
            auto v = t.localEulerAngles();
            for (int a = 0; a < 3; ++a)
                if (w.euler[a]) Axis(v, a) = Axis(w.e, a);
            t.SetLocalEulerAngles(v);
        }
    }
    // Last: activation runs life-cycle callbacks.
    for (const auto& entry : _entries) {
        const BoundProperty& p = *entry.property;
        if (p.kind != Kind::Active) continue;
        // Looked up inside the loop, because callbacks from an earlier SetActive may have
        // destroyed the object.
        auto* go = p.object.Get();
        bool on = entry.value > 0.5f;
        // Called only on a change, so a curve that holds its value does not call SetActive on
        // every step. A value of exactly 0.5 counts as off.
        if (go && go->activeSelf() != on) go->SetActive(on);
    }
    _entries.clear();
    _writes.clear();
}

// ---------------------------------------------------------------------------
// Time and events

float ClipTime(const AnimationClip& clip, WrapMode wrap, double time) {
    double length = clip.length();
    // Written as a negation so that a NaN length also ends here; a zero length would make fmod
    // below return NaN.
    if (!(length > 0) || !std::isfinite(time)) return 0;
    if (wrap == WrapMode::Loop) {
        // fmod keeps the sign of time, so negative times are shifted up: with a length of 1, -0.25
        // becomes 0.75. A time of exactly one length gives 0, the start of the next cycle.
        double r = std::fmod(time, length);
        return static_cast<float>(r < 0 ? r + length : r);
    }
    if (wrap == WrapMode::PingPong) {
        // A full swing is two lengths, and its second half runs back: with a length of 1, 1.25
        // gives 0.75 and -0.25 becomes 1.75, which gives 0.25.
        double r = std::fmod(time, 2 * length);
        if (r < 0) r += 2 * length;
        return static_cast<float>(r <= length ? r : 2 * length - r);
    }
    return static_cast<float>(std::clamp(time, 0.0, length));
}

// Appends the events met between from and to in the order they are passed. A hit's time is
// playback time counted over all cycles, not time within the clip.
void CollectEventHits(const AnimationClip& clip, WrapMode wrap, double from, double to,
                      bool includeFrom, std::vector<EventHit>& out) {
    const auto& events = clip.events();
    if (events.empty() || !(to >= from)) return;
    auto inRange = [&](double t) {
        // Without includeFrom the start is excluded by the same margin by which the end is
        // included. When one step's to is the next one's from, an event at the seam is hit exactly
        // once.
        bool afterStart = includeFrom ? t + kTimeEpsilon >= from : t > from + kTimeEpsilon;
        return afterStart && t <= to + kTimeEpsilon;
    };
    double length = clip.length();
    bool loops = (wrap == WrapMode::Loop || wrap == WrapMode::PingPong) && length > 0;
    // Played once, the clip's events count at their own times, even those beyond its length.
    if (!loops) {
        for (size_t i = 0; i < events.size(); ++i)
            if (inRange(events[i].time)) out.push_back({events[i].time, i});
        return;
    }
    // A long step over a short loop would repeat the events without end;
    // only the last cycles are played.
    constexpr double kMaxCycles = 1000;
    // The margin lets the previous cycle in when from lies on a boundary: with a length of 1 and
    // from = 2, k0 is 1, so an event at the end of cycle 1 can still be hit. Cycles before 0 are
    // not played.
    double k0 = std::max(0.0, std::floor((from - kTimeEpsilon) / length));
    double k1 = std::floor((to + kTimeEpsilon) / length);
    if (k1 - k0 > kMaxCycles) k0 = k1 - kMaxCycles;
    // An event set outside the clip counts at the nearer end, so it still belongs to each cycle.
    auto local = [&](size_t i) {
        return std::clamp(static_cast<double>(events[i].time), 0.0, length);
    };
    const bool pingPong = wrap == WrapMode::PingPong;
    for (double k = k0; k <= k1; ++k) {
        // Odd cycles run back. With a length of 1, an event at 0.25 is hit at 0.25, then at 1 + (1
        // - 0.25) = 1.75, then at 2.25.
        bool backwards = pingPong && std::fmod(k, 2) == 1;
        double base = k * length;
        if (!backwards) {
            for (size_t i = 0; i < events.size(); ++i) {
                // A ping-pong turns at the start: the backward pass just hit it.
                if (pingPong && k > 0 && local(i) == 0) continue;
                double t = base + local(i);
                if (inRange(t)) out.push_back({t, i});
            }
            continue;
        }
        // Backwards, but events that share a time keep their list order. The
        // turn at the end was hit by the forward pass.
        for (size_t end = events.size(); end > 0;) {
            // Finds the run of equal times that ends at end, relying on the events being in time
            // order. For times 0.2, 0.5, 0.5 the two at 0.5 come first, in list order, and 0.2
            // follows.
            size_t begin = end - 1;
            while (begin > 0 && events[begin - 1].time == events[end - 1].time)
                --begin;
            for (size_t i = begin; i < end; ++i) {
                if (local(i) == length) continue;
                double t = base + (length - local(i));
                if (inRange(t)) out.push_back({t, i});
            }
            end = begin;
        }
    }
}

// Every receiver on the object is called, even after one has handled the event. They are collected
// as handles first, because a receiver may destroy another one during its call.
void DeliverAnimationEvent(Engine::GameObject& target, const AnimationClip& clip,
                           const AnimationEvent& event,
                           std::set<std::pair<const AnimationClip*, std::string>>& warned) {
    std::vector<Engine::Ref<IAnimationEventReceiver>> receivers;
    for (IAnimationEventReceiver* r : target.GetComponents<IAnimationEventReceiver>())
        receivers.emplace_back(r);
    // Copies: a receiver may change the clip or rename the object.
    const std::string function = event.functionName;
    const std::string clipName = clip.name;
    const std::string objectName = target.name();
    bool handled = false;
    for (auto& ref : receivers) {
        IAnimationEventReceiver* r = ref.Get();
        if (!r) continue;
        try {
            if (r->OnAnimationEvent(function, event.intParameter)) handled = true;
        } catch (...) {
            // A receiver that throws did take the event, so the warning about a missing receiver
            // would be wrong.
            handled = true;
            Engine::Log::Exception(std::current_exception(), "[Anim] animation event '" + function +
                                                                 "' of clip '" + clipName +
                                                                 "' on '" + objectName + "'");
        }
    }
    // Warns once for each clip and function in the caller's set. The object is not part of the
    // key, so with a shared set a second object playing the same clip stays silent.
    if (!handled && warned.emplace(&clip, function).second)
        Engine::Log::Warning("[Anim] animation event '" + function + "' of clip '" + clipName +
                             "' has no receiver on '" + objectName + "'");
}

}  // namespace Anim::Detail
