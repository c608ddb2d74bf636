#include "platform/tween/ease.h"

#include <cctype>
#include <cmath>
#include <numbers>

namespace Tween {

// Robert Penner's equations over t in [0, 1] (start 0, change 1, duration 1):
//   Sine   in 1 - cos(t pi/2)          out sin(t pi/2)       in-out (1 - cos(pi t)) / 2
//   Quad, Cubic, Quart, Quint with power n:
//          in t^n                       out 1 - (1 - t)^n
//          in-out t < 1/2: 2^(n-1) t^n, else 1 - (2 - 2t)^n / 2
//   Expo   in 2^(10 (t - 1))            out 1 - 2^(-10 t)     (exactly 0 at 0 and 1 at 1)
//          in-out t < 1/2: 2^(20 t - 10) / 2, else (2 - 2^(10 - 20 t)) / 2
//   Circ   in 1 - sqrt(1 - t^2)         out sqrt(1 - (t - 1)^2)
//          in-out t < 1/2: (1 - sqrt(1 - 4t^2)) / 2, else (sqrt(1 - (2 - 2t)^2) + 1) / 2
//   Back   with overshoot s (1.70158):
//          in t^2 ((s + 1) t - s)       out 1 + (t - 1)^2 ((s + 1)(t - 1) + s)
//          in-out uses s' = 1.525 s on each half, as Penner does
//   Elastic with amplitude a >= 1 and period p (0.3; 0.45 in-out), shift
//          q = p/4 for a = 1, else p/(2 pi) asin(1/a):
//          in  -a 2^(10 (t - 1)) sin((t - 1 - q) 2 pi / p)
//          out  a 2^(-10 t) sin((t - q) 2 pi / p) + 1
//          in-out: the in and out forms on each half, each halved
//   Bounce out: four parabolas of 7.5625 x^2 broken at 1/2.75, 2/2.75, 2.5/2.75;
//          in 1 - out(1 - t); in-out halves of in and out.
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;

float PowIn(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i)
        r *= t;
    return r;
}
float PowOut(float t, int n) {
    return 1 - PowIn(1 - t, n);
}
float PowInOut(float t, int n) {
    if (t < 0.5f) return PowIn(2, n - 1) * PowIn(t, n);
    return 1 - PowIn(2 - 2 * t, n) / 2;
}

float BounceOut(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

struct ElasticShape {
    float amplitude, period, shift;
};
ElasticShape Elastic(float amplitude, float period, float standardPeriod) {
    float p = period > 0 ? period : standardPeriod;
    if (!(amplitude > 1)) return {1, p, p / 4};
    return {amplitude, p, p / kTwoPi * std::asin(1 / amplitude)};
}

float EvaluateClamped(Ease ease, float t, float s, float period) {
    switch (ease) {
        case Ease::Unset:
            return EvaluateClamped(kDefaultEase, t, s, period);
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return (1 - std::cos(kPi * t)) / 2;
        case Ease::InQuad:
            return PowIn(t, 2);
        case Ease::OutQuad:
            return PowOut(t, 2);
        case Ease::InOutQuad:
            return PowInOut(t, 2);
        case Ease::InCubic:
            return PowIn(t, 3);
        case Ease::OutCubic:
            return PowOut(t, 3);
        case Ease::InOutCubic:
            return PowInOut(t, 3);
        case Ease::InQuart:
            return PowIn(t, 4);
        case Ease::OutQuart:
            return PowOut(t, 4);
        case Ease::InOutQuart:
            return PowInOut(t, 4);
        case Ease::InQuint:
            return PowIn(t, 5);
        case Ease::OutQuint:
            return PowOut(t, 5);
        case Ease::InOutQuint:
            return PowInOut(t, 5);
        case Ease::InExpo:
            return t == 0 ? 0 : std::exp2(10 * (t - 1));
        case Ease::OutExpo:
            return t == 1 ? 1 : 1 - std::exp2(-10 * t);
        case Ease::InOutExpo:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
        case Ease::InElastic: {
            if (t == 0 || t == 1) return t;
            auto e = Elastic(s, period, 0.3f);
            float u = t - 1;
            return -(e.amplitude * std::exp2(10 * u) * std::sin((u - e.shift) * kTwoPi / e.period));
        }
        case Ease::OutElastic: {
            if (t == 0 || t == 1) return t;
            auto e = Elastic(s, period, 0.3f);
            return e.amplitude * std::exp2(-10 * t) * std::sin((t - e.shift) * kTwoPi / e.period) +
                   1;
        }
        case Ease::InOutElastic: {
            if (t == 0 || t == 1) return t;
            auto e = Elastic(s, period, 0.45f);
            float u = 2 * t - 1;
            float wave = std::sin((u - e.shift) * kTwoPi / e.period);
            if (u < 0) return -0.5f * e.amplitude * std::exp2(10 * u) * wave;
            return 0.5f * e.amplitude * std::exp2(-10 * u) * wave + 1;
        }
        case Ease::InBack:
            return t * t * ((s + 1) * t - s);
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + u * u * ((s + 1) * u + s);
        }
        case Ease::InOutBack: {
            float s2 = s * 1.525f;
            if (t < 0.5f) {
                float u = 2 * t;
                return u * u * ((s2 + 1) * u - s2) / 2;
            }
            float u = 2 * t - 2;
            return (u * u * ((s2 + 1) * u + s2) + 2) / 2;
        }
        case Ease::InBounce:
            return 1 - BounceOut(1 - t);
        case Ease::OutBounce:
            return BounceOut(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
    }
    return t;
}

constexpr const char* kNames[] = {
    "Unset",      "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",
    "OutQuad",    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",
    "OutQuart",   "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",
    "OutExpo",    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",
    "OutElastic", "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",
    "OutBounce",  "InOutBounce",
};
constexpr int kEaseCount = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));
static_assert(kEaseCount == static_cast<int>(Ease::InOutBounce) + 1);

}  // namespace

float Evaluate(Ease ease, float t) {
    bool elastic =
        ease == Ease::InElastic || ease == Ease::OutElastic || ease == Ease::InOutElastic;
    return Evaluate(ease, t, elastic ? 1.0f : kDefaultOvershoot, 0);
}

float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
    if (!(t > 0)) t = 0;  // NaN too
    if (t > 1) t = 1;
    return EvaluateClamped(ease, t, overshootOrAmplitude, period);
}

const char* EaseName(Ease ease) {
    int i = static_cast<int>(ease);
    return i >= 0 && i < kEaseCount ? kNames[i] : "Unknown";
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (int i = 0; i < kEaseCount; ++i) {
        std::string_view candidate = kNames[i];
        if (candidate.size() != name.size()) continue;
        bool same = true;
        for (size_t k = 0; k < name.size() && same; ++k)
            same = std::tolower(static_cast<unsigned char>(name[k])) ==
                   std::tolower(static_cast<unsigned char>(candidate[k]));
        if (same) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace Tween
