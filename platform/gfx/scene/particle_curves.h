// The value types of particle system settings: MinMaxCurve (a constant, a
// random value between two constants, or a curve over the system's or the
// particle's normalized time, optionally between two curves), Gradient (colour
// and alpha keys blended linearly) and MinMaxGradient (a colour, a random
// colour between two, or a gradient). Plain values; any thread.
#pragma once

#include <vector>

#include "platform/engine/animation_curve.h"
#include "platform/engine/math.h"

namespace Gfx {

enum class ParticleSystemCurveMode { Constant, TwoConstants, Curve, TwoCurves };

struct MinMaxCurve {
    ParticleSystemCurveMode mode = ParticleSystemCurveMode::Constant;
    float constantMin = 0;
    // The value in Constant mode.
    float constantMax = 0;
    float curveMultiplier = 1;
    Engine::AnimationCurve curveMin;
    // The curve in Curve mode.
    Engine::AnimationCurve curveMax;

    MinMaxCurve() = default;
    MinMaxCurve(float constant)  // NOLINT: a number reads as a constant setting
        : constantMin(constant), constantMax(constant) {}
    MinMaxCurve(float min, float max)
        : mode(ParticleSystemCurveMode::TwoConstants), constantMin(min), constantMax(max) {}
    MinMaxCurve(float multiplier, Engine::AnimationCurve curve)
        : mode(ParticleSystemCurveMode::Curve),
          curveMultiplier(multiplier),
          curveMax(std::move(curve)) {}
    MinMaxCurve(float multiplier, Engine::AnimationCurve min, Engine::AnimationCurve max)
        : mode(ParticleSystemCurveMode::TwoCurves),
          curveMultiplier(multiplier),
          curveMin(std::move(min)),
          curveMax(std::move(max)) {}

    float constant() const { return constantMax; }
    // At normalized time `time` (curves only), between min and max by
    // `lerp` in [0, 1] (two-value modes only).
    float Evaluate(float time, float lerp = 0.0f) const;
};

struct GradientColorKey {
    Engine::Color color = Engine::Color::white();
    float time = 0;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

class Gradient {
  public:
    Gradient() = default;
    // Keys are sorted by time; no keys reads as opaque white.
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return _colorKeys; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return _alphaKeys; }

    // Linear between keys, the end keys' values outside them.
    Engine::Color Evaluate(float time) const;

  private:
    std::vector<GradientColorKey> _colorKeys;
    std::vector<GradientAlphaKey> _alphaKeys;
};

enum class ParticleSystemGradientMode { Color, TwoColors, Gradient };

struct MinMaxGradient {
    ParticleSystemGradientMode mode = ParticleSystemGradientMode::Color;
    Engine::Color colorMin = Engine::Color::white();
    // The colour in Color mode.
    Engine::Color colorMax = Engine::Color::white();
    Gradient gradient;

    MinMaxGradient() = default;
    MinMaxGradient(Engine::Color color)  // NOLINT: a colour reads as a constant setting
        : colorMin(color), colorMax(color) {}
    MinMaxGradient(Engine::Color min, Engine::Color max)
        : mode(ParticleSystemGradientMode::TwoColors), colorMin(min), colorMax(max) {}
    MinMaxGradient(Gradient g)  // NOLINT
        : mode(ParticleSystemGradientMode::Gradient), gradient(std::move(g)) {}

    Engine::Color color() const { return colorMax; }
    Engine::Color Evaluate(float time, float lerp = 0.0f) const;
};

}  // namespace Gfx
