// The tween module's entry points: tweens of floats, vectors and colours
// through a getter and a setter, virtual value tweens, delayed calls,
// sequences, and kills by target. Every factory registers with the current
// runtime's TweenManager (Engine::NoRuntimeError when there is none); the new
// tween starts at the next tween update, advanced by that frame's delta.
//
// Defaults: ease OutQuad (Linear for sequences), no delay, one loop, scaled
// time, auto-kill on. The target value of a tween is captured at its start,
// the first update after its delay. A negative or non-finite duration counts
// as 0 (logged). Main thread only.
//
//   float alpha = 0;
//   Tween::To([&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 0.3f)
//       .SetEase(Tween::Ease::InOutSine)
//       .OnComplete([] { ... });
#pragma once

#include <functional>

#include "platform/engine/math.h"
#include "platform/tween/ease.h"
#include "platform/tween/sequence_handle.h"
#include "platform/tween/tween_handle.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_types.h"

namespace Tween {

// The current runtime's manager.
TweenManager& Manager();

TweenerHandle<float> To(Getter<float> getter, Setter<float> setter, float endValue, float duration);
TweenerHandle<Engine::Vector2> To(Getter<Engine::Vector2> getter, Setter<Engine::Vector2> setter,
                                  Engine::Vector2 endValue, float duration);
TweenerHandle<Engine::Vector3> To(Getter<Engine::Vector3> getter, Setter<Engine::Vector3> setter,
                                  Engine::Vector3 endValue, float duration);
TweenerHandle<Engine::Vector4> To(Getter<Engine::Vector4> getter, Setter<Engine::Vector4> setter,
                                  Engine::Vector4 endValue, float duration);
TweenerHandle<Engine::Color> To(Getter<Engine::Color> getter, Setter<Engine::Color> setter,
                                Engine::Color endValue, float duration);

// A value running from `from` to `to`, handed to onValue at every update.
TweenerHandle<float> Virtual(float from, float to, float duration,
                             std::function<void(float)> onValue);

// Runs `callback` once, `delay` seconds from the next tween update (on the
// next update for 0). Kill it to cancel.
TweenHandle DelayedCall(float delay, Callback callback);

// A new, empty sequence. Left empty, it completes at the next tween update.
SequenceHandle Sequence();

// See TweenManager::Kill, KillAll and IsTweening.
int Kill(const void* target, bool complete = false);
int KillAll(bool complete = false);
bool IsTweening(const void* target);

}  // namespace Tween
