/*
 * Evaluates particle settings at a normalized time. MinMaxCurve and MinMaxGradient choose by mode
 * and blend two-valued settings by a lerp the caller supplies, so no randomness is drawn here.
 * Gradient samples colour and alpha keys separately through Sample, which needs them in time
 * order; SetKeys sorts them, and the constructor goes through it.
 */
#include "platform/gfx/scene/particle_curves.h"

#include <algorithm>

namespace Gfx {

float MinMaxCurve::Evaluate(float time, float lerp) const {
    // Only time is clamped; lerp is used as given, so a value outside 0 to 1 would overshoot the
    // two ends.
    time = Engine::Mathf::Clamp01(time);
    switch (mode) {
        case ParticleSystemCurveMode::Constant:
            return constantMax;
        case ParticleSystemCurveMode::TwoConstants:
            return Engine::Mathf::LerpUnclamped(constantMin, constantMax, lerp);
        case ParticleSystemCurveMode::Curve:
            return curveMax.Evaluate(time) * curveMultiplier;
        case ParticleSystemCurveMode::TwoCurves:
            return Engine::Mathf::LerpUnclamped(curveMin.Evaluate(time), curveMax.Evaluate(time),
                                                lerp) *
                   curveMultiplier;
    }
    return constantMax;
}

namespace {

template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float time, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    if (time <= keys.front().time) return get(keys.front());
    if (time >= keys.back().time) return get(keys.back());
    // For sorted keys, the returns above leave time strictly between the first and last key, so
    // next is not the first key and prev exists. Keys at 0 and 0.5 with time 0.125 give u = 0.25.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Key& k) { return t < k.time; });
    auto prev = next - 1;
    const float span = next->time - prev->time;
    const float u = span > 0 ? (time - prev->time) / span : 0.0f;
    return get(*prev) + (get(*next) - get(*prev)) * u;
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys,
                   std::vector<GradientAlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys,
                       std::vector<GradientAlphaKey> alphaKeys) {
    // Keys with equal times keep the order given, so two at one time make a hard step from the
    // first to the second.
    std::stable_sort(colorKeys.begin(), colorKeys.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    _colorKeys = std::move(colorKeys);
    _alphaKeys = std::move(alphaKeys);
}

Engine::Color Gradient::Evaluate(float time) const {
    // The alpha inside the colour keys is dropped below; only the alpha keys count.
    Engine::Color rgb = Sample(_colorKeys, time, Engine::Color::white(),
                               [](const GradientColorKey& k) { return k.color; });
    float alpha = Sample(_alphaKeys, time, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return {rgb.r, rgb.g, rgb.b, alpha};
}

Engine::Color MinMaxGradient::Evaluate(float time, float lerp) const {
    switch (mode) {
        case ParticleSystemGradientMode::Color:
            return colorMax;
        case ParticleSystemGradientMode::TwoColors:
            return Engine::Color::LerpUnclamped(colorMin, colorMax, lerp);
        case ParticleSystemGradientMode::Gradient:
            return gradient.Evaluate(time);
    }
    return colorMax;
}

}  // namespace Gfx
