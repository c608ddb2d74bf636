// Animation curves: keyframes with in/out tangents evaluated as cubic Hermite
// segments, with clamp, loop or ping-pong wrapping outside the keyed range.
// Used by animation clips and as a tween ease. Header only.
#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/log.h"

namespace Engine {

// Slopes are value per unit of time. An infinite tangent on either side of a
// segment makes it a step: the segment holds its left key's value.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
    constexpr bool operator==(const Keyframe&) const = default;
};

// How a curve answers before its first key (pre) or after its last (post).
enum class CurveWrapMode {
    Clamp,     // the nearest end key's value
    Loop,      // the keyed range repeats
    PingPong,  // the keyed range repeats, every other pass backwards
};

class AnimationCurve {
  public:
    CurveWrapMode preWrapMode = CurveWrapMode::Clamp;
    CurveWrapMode postWrapMode = CurveWrapMode::Clamp;

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys)
        : AnimationCurve(std::vector<Keyframe>(keys)) {}
    // Keys are sorted by time. A key with a non-finite time or value is dropped,
    // as is a second key at the same time; both are logged.
    explicit AnimationCurve(std::vector<Keyframe> keys) {
        for (const auto& k : keys)
            AddKey(k);
    }

    // A straight line between two points (tangents equal to the slope).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
        float slope = timeEnd != timeStart ? (valueEnd - valueStart) / (timeEnd - timeStart) : 0;
        return AnimationCurve{{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}};
    }
    // Flat tangents at both ends: a smooth start and stop.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd,
                                    float valueEnd) {
        return AnimationCurve{{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}};
    }
    static AnimationCurve Constant(float timeStart, float timeEnd, float value) {
        return AnimationCurve{{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}};
    }

    const std::vector<Keyframe>& keys() const { return _keys; }
    int length() const { return static_cast<int>(_keys.size()); }
    const Keyframe& operator[](int index) const { return _keys.at(static_cast<size_t>(index)); }
    // Keyed range; 0 for an empty curve.
    float startTime() const { return _keys.empty() ? 0 : _keys.front().time; }
    float endTime() const { return _keys.empty() ? 0 : _keys.back().time; }
    float duration() const { return endTime() - startTime(); }

    // Index of the new key, or -1 when it was refused (bad number, or a key at
    // that time exists).
    int AddKey(const Keyframe& key) {
        if (!std::isfinite(key.time) || !std::isfinite(key.value)) {
            Log::Warning("AnimationCurve: key with a non-finite time or value ignored");
            return -1;
        }
        auto pos = std::lower_bound(_keys.begin(), _keys.end(), key.time,
                                    [](const Keyframe& k, float t) { return k.time < t; });
        if (pos != _keys.end() && pos->time == key.time) {
            Log::Warning("AnimationCurve: a key at time " + std::to_string(key.time) +
                         " exists; the new one is ignored");
            return -1;
        }
        auto index = pos - _keys.begin();
        _keys.insert(pos, key);
        return static_cast<int>(index);
    }
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }

    // Replaces the key at index (which may change its place); the new index, or
    // -1 when the index is out of range or the new key is refused (the curve is
    // then unchanged).
    int MoveKey(int index, const Keyframe& key) {
        if (index < 0 || index >= length()) return -1;
        Keyframe old = _keys[static_cast<size_t>(index)];
        _keys.erase(_keys.begin() + index);
        int placed = AddKey(key);
        if (placed < 0) _keys.insert(_keys.begin() + index, old);
        return placed;
    }
    void RemoveKey(int index) {
        if (index >= 0 && index < length()) _keys.erase(_keys.begin() + index);
    }

    // The curve's value at `time`. An empty curve gives 0, a single key its
    // value; a NaN time gives the first key's value.
    float Evaluate(float time) const {
        if (_keys.empty()) return 0;
        const Keyframe& first = _keys.front();
        const Keyframe& last = _keys.back();
        if (_keys.size() == 1 || std::isnan(time)) return first.value;
        if (time < first.time)
            time = Wrap(time, preWrapMode);
        else if (time > last.time)
            time = Wrap(time, postWrapMode);
        if (time <= first.time) return first.value;
        if (time >= last.time) return last.value;
        auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
        const Keyframe& k1 = *next;
        const Keyframe& k0 = *(next - 1);
        return Hermite(k0, k1, time);
    }

    // Maps t in [0, 1] onto the keyed range: the form a tween ease uses.
    float EvaluateNormalized(float t) const { return Evaluate(startTime() + t * duration()); }

    bool operator==(const AnimationCurve& o) const {
        return _keys == o._keys && preWrapMode == o.preWrapMode && postWrapMode == o.postWrapMode;
    }

  private:
    float Wrap(float time, CurveWrapMode mode) const {
        float start = startTime(), span = duration();
        if (mode == CurveWrapMode::Clamp || !(span > 0) || !std::isfinite(time))
            return std::clamp(time, start, endTime());
        float offset = time - start;
        if (mode == CurveWrapMode::Loop) {
            float r = offset - std::floor(offset / span) * span;
            return start + std::clamp(r, 0.0f, span);
        }
        float r = offset - std::floor(offset / (2 * span)) * (2 * span);
        r = std::clamp(r, 0.0f, 2 * span);
        return start + (r <= span ? r : 2 * span - r);
    }

    static float Hermite(const Keyframe& k0, const Keyframe& k1, float time) {
        float dt = k1.time - k0.time;
        if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
        float u = (time - k0.time) / dt;
        float u2 = u * u, u3 = u2 * u;
        float m0 = k0.outTangent * dt, m1 = k1.inTangent * dt;
        return (2 * u3 - 3 * u2 + 1) * k0.value + (u3 - 2 * u2 + u) * m0 +
               (-2 * u3 + 3 * u2) * k1.value + (u3 - u2) * m1;
    }

    std::vector<Keyframe> _keys;
};

}  // namespace Engine
