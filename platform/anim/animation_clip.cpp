/*
 * Holds a clip's curves, events and length, reads clips from JSON and writes sampled values onto
 * an object tree. Changes to curves, events and length go through Touch, which moves the version
 * that tells players to bind again; a refused event or a removal that finds nothing returns before
 * it. FromJson fills its clip through the same SetCurve, AddEvent and SetLength, but checks the
 * input first and throws where those would replace, log or clear. SampleAnimation keeps no
 * binding: it builds one, uses it and drops it.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/anim/clip_binding.h"
#include "platform/engine/log.h"

namespace Anim {

// These names are also the JSON spellings, since ParseWrapMode compares its input with them, so
// renaming one changes which clips load. A value outside the enum falls past the switch and gives
// "Unknown" rather than null.
const char* WrapModeName(WrapMode mode) {
    switch (mode) {
        case WrapMode::Default:
            return "Default";
        case WrapMode::Once:
            return "Once";
        case WrapMode::Loop:
            return "Loop";
        case WrapMode::PingPong:
            return "PingPong";
        case WrapMode::ClampForever:
            return "ClampForever";
    }
    return "Unknown";
}

// An explicit length of 0 counts as set; only the negative marker falls through to the curves. The
// scan takes the latest end time, not the span, so keys from 0.2 to 1.2 give 1.2. It starts at 0,
// so a clip whose keys all lie before 0 has length 0.
float AnimationClip::length() const {
    if (_explicitLength >= 0) return _explicitLength;
    float end = 0;
    for (const auto& c : _curves)
        if (c.curve.length() > 0) end = std::max(end, c.curve.endTime());
    return end;
}

void AnimationClip::SetLength(float seconds) {
    // The isfinite test is needed for +infinity, which would pass the comparison. Infinity, NaN
    // and negatives all become -1, which length() and hasExplicitLength() read as not set.
    _explicitLength = std::isfinite(seconds) && seconds >= 0 ? seconds : -1;
    Touch();
}

// Keeps at most one curve per (path, property). The pair is compared as plain text, so
// "localPosition.x" and "m_LocalPosition.x" are two bindings here although they name the same
// property.
void AnimationClip::SetCurve(std::string_view relativePath, std::string_view propertyName,
                             Engine::AnimationCurve curve) {
    auto it = std::find_if(_curves.begin(), _curves.end(), [&](const Curve& c) {
        return c.binding.path == relativePath && c.binding.propertyName == propertyName;
    });
    if (curve.length() == 0) {
        if (it != _curves.end()) _curves.erase(it);
    } else if (it != _curves.end()) {
        // Replacing in place keeps the curve's position in curves(). A new binding goes to the
        // end, which may move the others and leave pointers from FindCurve dangling.
        it->curve = std::move(curve);
    } else {
        _curves.push_back(
            {CurveBinding{std::string(relativePath), std::string(propertyName)}, std::move(curve)});
    }
    // Also reached when an empty curve matched nothing, so the version can move although the
    // curves are the same.
    Touch();
}

bool AnimationClip::RemoveCurve(std::string_view relativePath, std::string_view propertyName) {
    auto it = std::find_if(_curves.begin(), _curves.end(), [&](const Curve& c) {
        return c.binding.path == relativePath && c.binding.propertyName == propertyName;
    });
    // Returns before Touch: a miss leaves the version as it was.
    if (it == _curves.end()) return false;
    _curves.erase(it);
    Touch();
    return true;
}

void AnimationClip::ClearCurves() {
    _curves.clear();
    Touch();
}

// The pointer aims into _curves, so hold it only until a curve is next added or removed.
const Engine::AnimationCurve* AnimationClip::FindCurve(std::string_view relativePath,
                                                       std::string_view propertyName) const {
    for (const auto& c : _curves)
        if (c.binding.path == relativePath && c.binding.propertyName == propertyName)
            return &c.curve;
    return nullptr;
}

void AnimationClip::AddEvent(AnimationEvent event) {
    if (!std::isfinite(event.time) || event.functionName.empty()) {
        Engine::Log::Warning("[Anim] clip '" + name +
                             "': an event without a finite time or a function name is ignored");
        return;
    }
    // upper_bound finds the first event strictly later, so equal times stay in order of arrival: B
    // at 0.5, A at 0.1, then C at 0.5 give A, B, C, where lower_bound would put C before B. A NaN
    // time would break the ordering this search relies on, hence the check above.
    auto pos = std::upper_bound(_events.begin(), _events.end(), event.time,
                                [](float t, const AnimationEvent& e) { return t < e.time; });
    _events.insert(pos, std::move(event));
    Touch();
}

// The list is taken by value, so passing this clip's own events() works: the clear empties the
// member, not the argument. Going through AddEvent means the input need not be sorted and bad
// events are logged and dropped one by one.
void AnimationClip::SetEvents(std::vector<AnimationEvent> events) {
    _events.clear();
    for (auto& e : events)
        AddEvent(std::move(e));
    // AddEvent touches for each event it accepts; this call covers a list that is empty or wholly
    // refused, where the clear is the only change.
    Touch();
}

void AnimationClip::ClearEvents() {
    _events.clear();
    Touch();
}

// Looks up its targets anew on every call because the binding is a local; the legacy player keeps
// a ClipBinding in each AnimationState instead. The handle has no control block, so even a clip on
// the stack can be sampled without being deleted when the handle goes.
void AnimationClip::SampleAnimation(Engine::GameObject& root, float time) const {
    // A non-owning handle: the binding lives only for this call.
    std::shared_ptr<const AnimationClip> self(std::shared_ptr<const AnimationClip>(), this);
    Detail::ClipBinding binding;
    binding.Bind(root, self);
    Detail::PoseBuffer pose;
    pose.Begin(false);
    binding.Sample(time, 1, pose);
    pose.Apply();
}

// The set is mutable so that a clip held as const, as players hold it, can still record what was
// reported. Nothing here clears it: a path counts once for the clip's whole life, even when its
// curves change or another root is sampled.
bool AnimationClip::NoteUnresolvedPath(std::string_view path) const {
    if (_warnedPaths.find(path) != _warnedPaths.end()) return false;
    _warnedPaths.emplace(path);
    return true;
}

// ---------------------------------------------------------------------------
// JSON

namespace {

using Json = nlohmann::ordered_json;

// [[noreturn]] lets the parse functions below end in this call without returning a value.
[[noreturn]] void Fail(const std::string& clip, const std::string& what) {
    throw AnimationFormatError("AnimationClip '" + clip + "': " + what);
}

// Integers pass too, so 1 and 1.0 read alike, while a quoted "1" throws. Whether the number is
// finite is left to the caller.
float ReadFloat(const Json& j, const std::string& clip, const std::string& what) {
    if (!j.is_number()) Fail(clip, what + " must be a number");
    return j.get<float>();
}

// A new mode must be added to this list as well as to WrapModeName, or its name is refused as
// unknown. The match is exact, including case.
WrapMode ParseWrapMode(const Json& j, const std::string& clip, const std::string& what) {
    if (!j.is_string()) Fail(clip, what + " must be a string");
    const auto& s = j.get_ref<const std::string&>();
    for (WrapMode m : {WrapMode::Default, WrapMode::Once, WrapMode::Loop, WrapMode::PingPong,
                       WrapMode::ClampForever})
        if (s == WrapModeName(m)) return m;
    Fail(clip, "unknown " + what + " '" + s + "'");
}

// Takes the clip's wrap names as well as the curve's own; those that hold the end or do not repeat
// all become Clamp.
Engine::CurveWrapMode ParseCurveWrap(const Json& j, const std::string& clip,
                                     const std::string& what) {
    if (!j.is_string()) Fail(clip, what + " must be a string");
    const auto& s = j.get_ref<const std::string&>();
    if (s == "Clamp" || s == "ClampForever" || s == "Once" || s == "Default")
        return Engine::CurveWrapMode::Clamp;
    if (s == "Loop") return Engine::CurveWrapMode::Loop;
    if (s == "PingPong") return Engine::CurveWrapMode::PingPong;
    Fail(clip, "unknown " + what + " '" + s + "'");
}

Engine::AnimationCurve ParseCurve(const Json& j, const std::string& clip,
                                  const std::string& where) {
    const auto* keys = j.contains("keys") ? &j.at("keys") : nullptr;
    if (!keys || !keys->is_array()) Fail(clip, where + ": \"keys\" must be an array");
    std::vector<Engine::Keyframe> frames;
    // Runs parallel to frames, in file order, and tells "linear" which keys brought their own
    // tangents. One tangent in an object key is enough: the other then stays flat instead of being
    // computed.
    std::vector<bool> hasTangents;
    for (size_t i = 0; i < keys->size(); ++i) {
        const Json& k = (*keys)[i];
        std::string at = where + " key " + std::to_string(i);
        Engine::Keyframe key;
        bool tangents = false;
        if (k.is_array()) {
            if (k.size() != 2 && k.size() != 4)
                Fail(clip, at + " must be [time, value] or [time, value, in, out]");
            key.time = ReadFloat(k[0], clip, at + " time");
            key.value = ReadFloat(k[1], clip, at + " value");
            if (k.size() == 4) {
                key.inTangent = ReadFloat(k[2], clip, at + " inTangent");
                key.outTangent = ReadFloat(k[3], clip, at + " outTangent");
                tangents = true;
            }
        } else if (k.is_object()) {
            if (!k.contains("time") || !k.contains("value"))
                Fail(clip, at + " needs \"time\" and \"value\"");
            key.time = ReadFloat(k.at("time"), clip, at + " time");
            key.value = ReadFloat(k.at("value"), clip, at + " value");
            if (k.contains("inTangent"))
                key.inTangent = ReadFloat(k.at("inTangent"), clip, at + " inTangent");
            if (k.contains("outTangent"))
                key.outTangent = ReadFloat(k.at("outTangent"), clip, at + " outTangent");
            tangents = k.contains("inTangent") || k.contains("outTangent");
        } else {
            Fail(clip, at + " must be an array or an object");
        }
        frames.push_back(key);
        hasTangents.push_back(tangents);
    }
    // A "linear" that is not a boolean counts as false and raises no error, unlike the other
    // members read here.
    bool linear = j.contains("linear") && j.at("linear").is_boolean() && j.at("linear").get<bool>();
    if (linear) {
        // Straight segments: each key's tangents are the slopes to its neighbours.
        std::vector<size_t> order(frames.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Keys may come in any order, but slopes need neighbours in time. Indices are sorted
        // rather than the frames so that hasTangents still matches.
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return frames[a].time < frames[b].time; });
        // Two keys at the same time get slope 0 instead of a division by zero. For keys (0, 0),
        // (0.5, 1), (1, 1) the slopes are 2 and 0, so the middle key gets inTangent 2 and
        // outTangent 0.
        auto slope = [&](size_t a, size_t b) {
            float dt = frames[b].time - frames[a].time;
            return dt != 0 ? (frames[b].value - frames[a].value) / dt : 0.0f;
        };
        for (size_t n = 0; n < order.size(); ++n) {
            size_t i = order[n];
            if (hasTangents[i]) continue;
            // The first key has no earlier neighbour and the last no later one, so their outer
            // tangents keep the default.
            if (n > 0) frames[i].inTangent = slope(order[n - 1], i);
            if (n + 1 < order.size()) frames[i].outTangent = slope(i, order[n + 1]);
        }
    }
    Engine::AnimationCurve curve(std::move(frames));
    if (j.contains("preWrapMode"))
        curve.preWrapMode = ParseCurveWrap(j.at("preWrapMode"), clip, where + " preWrapMode");
    if (j.contains("postWrapMode"))
        curve.postWrapMode = ParseCurveWrap(j.at("postWrapMode"), clip, where + " postWrapMode");
    return curve;
}

}  // namespace

// Works on a local clip, so a throw leaves nothing half built behind. The name is read first
// because the later messages quote it.
AnimationClip AnimationClip::FromJson(const nlohmann::ordered_json& j) {
    if (!j.is_object()) throw AnimationFormatError("AnimationClip: the JSON must be an object");
    AnimationClip clip;
    if (j.contains("name")) {
        if (!j.at("name").is_string()) Fail("", "\"name\" must be a string");
        clip.name = j.at("name").get<std::string>();
    }
    const std::string& n = clip.name;
    if (j.contains("frameRate")) clip.frameRate = ReadFloat(j.at("frameRate"), n, "frameRate");
    if (j.contains("wrapMode")) clip.wrapMode = ParseWrapMode(j.at("wrapMode"), n, "wrapMode");
    if (j.contains("legacy")) {
        if (!j.at("legacy").is_boolean()) Fail(n, "\"legacy\" must be true or false");
        clip.legacy = j.at("legacy").get<bool>();
    }
    if (j.contains("curves")) {
        const Json& curves = j.at("curves");
        if (!curves.is_array()) Fail(n, "\"curves\" must be an array");
        for (size_t i = 0; i < curves.size(); ++i) {
            const Json& c = curves[i];
            std::string where = "curve " + std::to_string(i);
            if (!c.is_object()) Fail(n, where + " must be an object");
            std::string path;
            if (c.contains("path")) {
                if (!c.at("path").is_string()) Fail(n, where + " \"path\" must be a string");
                path = c.at("path").get<std::string>();
            }
            if (!c.contains("property") || !c.at("property").is_string() ||
                c.at("property").get_ref<const std::string&>().empty())
                Fail(n, where + " needs a \"property\" name");
            // With this, a fault deep in a key reads like "AnimationClip 'open': curve 0 (Icon,
            // color.a) key 2 time must be a number".
            const auto& property = c.at("property").get_ref<const std::string&>();
            where += " (" + path + ", " + property + ")";
            auto curve = ParseCurve(c, n, where);
            // SetCurve takes an empty curve as a removal, so without this check the binding would
            // vanish silently.
            if (curve.length() == 0) Fail(n, where + " has no usable key");
            // Must come before SetCurve, which would let the second curve replace the first.
            if (clip.FindCurve(path, property)) Fail(n, where + " is bound twice");
            clip.SetCurve(path, property, std::move(curve));
        }
    }
    if (j.contains("events")) {
        const Json& events = j.at("events");
        if (!events.is_array()) Fail(n, "\"events\" must be an array");
        for (size_t i = 0; i < events.size(); ++i) {
            const Json& e = events[i];
            std::string where = "event " + std::to_string(i);
            if (!e.is_object()) Fail(n, where + " must be an object");
            AnimationEvent event;
            if (!e.contains("time")) Fail(n, where + " needs a \"time\"");
            event.time = ReadFloat(e.at("time"), n, where + " time");
            // Time and function name are checked here because AddEvent would only log the event
            // and drop it.
            if (!std::isfinite(event.time)) Fail(n, where + " time must be finite");
            if (!e.contains("functionName") || !e.at("functionName").is_string() ||
                e.at("functionName").get_ref<const std::string&>().empty())
                Fail(n, where + " needs a \"functionName\"");
            event.functionName = e.at("functionName").get<std::string>();
            if (e.contains("intParameter")) {
                const Json& v = e.at("intParameter");
                // The type test refuses 1.5, and 1.0 too, since JSON numbers with a fraction part
                // are held as floating point. The bounds are compared in 64 bits before narrowing,
                // so 3000000000 throws instead of wrapping.
                if (!v.is_number_integer() || v.get<int64_t>() < std::numeric_limits<int>::min() ||
                    v.get<int64_t>() > std::numeric_limits<int>::max())
                    Fail(n, where + " intParameter must be a 32-bit integer");
                event.intParameter = v.get<int>();
            }
            clip.AddEvent(std::move(event));
        }
    }
    if (j.contains("length")) {
        float length = ReadFloat(j.at("length"), n, "length");
        // Stricter than SetLength, where a negative value clears the length: here -2 is an error.
        if (!std::isfinite(length) || length < 0)
            Fail(n, "length must be a finite number of seconds, 0 or more");
        clip.SetLength(length);
    }
    return clip;
}

AnimationClip AnimationClip::FromJsonText(std::string_view text) {
    // The last argument turns the library's parse exceptions off; bad text yields a discarded
    // value, which becomes an AnimationFormatError like the other format faults.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) throw AnimationFormatError("AnimationClip: the text is not JSON");
    return FromJson(j);
}

}  // namespace Anim
