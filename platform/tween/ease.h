// Easing functions of the tween module: the Ease enum, its evaluation over
// normalised time, and the names used by content data.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace Tween {

// Numbered like the tween library the content was authored against, so stored
// ints keep their meaning. Unset means "the manager's default ease".
enum class Ease : int {
    Unset = 0,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// A custom ease: normalised time in [0, 1] to eased progress (0 at 0 and 1 at 1
// for a well-behaved ease; back and elastic overshoot).
using EaseFunction = std::function<float(float)>;

inline constexpr Ease kDefaultEase = Ease::OutQuad;
// The back overshoot that gives about 10 % overshoot.
inline constexpr float kDefaultOvershoot = 1.70158f;

// Eased progress at t (clamped to [0, 1]; NaN counts as 0). Unset evaluates
// kDefaultEase. The two-argument form uses the standard shapes: back overshoot
// kDefaultOvershoot, elastic amplitude 1 and period 0.3 (0.45 for InOutElastic).
// `overshootOrAmplitude` is the back overshoot, or the elastic amplitude
// (values below 1 count as 1); `period` is the elastic period, 0 for the
// standard one. Other eases ignore both.
float Evaluate(Ease ease, float t);
float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period);

// "Linear", "InOutSine", ... (the enumerator's name).
const char* EaseName(Ease ease);
// Case-insensitive inverse of EaseName; empty for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace Tween
