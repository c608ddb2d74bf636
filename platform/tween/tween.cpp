/*
 * Creates tweens, virtual tweens, delayed calls and sequences, and forwards kills and queries to
 * the current runtime's manager. A factory fills in a new core, registers it with the manager and
 * returns a handle made from the same core. Updates later read that core, so the setters chained
 * on the handle still take effect before the first one.
 */
#include "platform/tween/tween.h"

#include <cmath>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace Tween {

namespace {

// Catches NaN and infinity as well as negatives. For example, -2 logs a warning and gives 0, which
// makes the tween finish in one update.
double CheckedDuration(float duration, const char* what) {
    if (std::isfinite(duration) && duration >= 0) return duration;
    Engine::Log::Warning(std::string("[Tween] ") + what + ": duration " + std::to_string(duration) +
                         " counts as 0");
    return 0;
}

template <Tweenable T>
TweenerHandle<T> Make(Getter<T> getter, Setter<T> setter, T endValue, float duration) {
    auto core = std::make_shared<Detail::TweenerCore<T>>();
    // A missing getter or setter is only reported. The tween is still built and registered, so
    // callers get a handle they can chain on.
    if (!getter)
        Engine::Log::Warning("[Tween] To: no getter; the tween starts from a default value");
    if (!setter) Engine::Log::Warning("[Tween] To: no setter; the tween changes nothing");
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->endValue = endValue;
    core->duration = CheckedDuration(duration, "To");
    // Registered before the return statement moves `core` into the handle.
    Manager().Add(core);
    return TweenerHandle<T>(std::move(core));
}

}  // namespace

// Looked up on each call and not cached, so a later runtime gets its own manager.
TweenManager& Manager() {
    return Engine::Runtime::Current().Service<TweenManager>();
}

// Separate overloads rather than one public template: a lambda converts to Getter<float>, but T
// could not be deduced from it.
TweenerHandle<float> To(Getter<float> getter, Setter<float> setter, float endValue,
                        float duration) {
    return Make<float>(std::move(getter), std::move(setter), endValue, duration);
}
TweenerHandle<Engine::Vector2> To(Getter<Engine::Vector2> getter, Setter<Engine::Vector2> setter,
                                  Engine::Vector2 endValue, float duration) {
    return Make<Engine::Vector2>(std::move(getter), std::move(setter), endValue, duration);
}
TweenerHandle<Engine::Vector3> To(Getter<Engine::Vector3> getter, Setter<Engine::Vector3> setter,
                                  Engine::Vector3 endValue, float duration) {
    return Make<Engine::Vector3>(std::move(getter), std::move(setter), endValue, duration);
}
TweenerHandle<Engine::Vector4> To(Getter<Engine::Vector4> getter, Setter<Engine::Vector4> setter,
                                  Engine::Vector4 endValue, float duration) {
    return Make<Engine::Vector4>(std::move(getter), std::move(setter), endValue, duration);
}
TweenerHandle<Engine::Color> To(Getter<Engine::Color> getter, Setter<Engine::Color> setter,
                                Engine::Color endValue, float duration) {
    return Make<Engine::Color>(std::move(getter), std::move(setter), endValue, duration);
}

TweenerHandle<float> Virtual(float from, float to, float duration,
                             std::function<void(float)> onValue) {
    auto core = std::make_shared<Detail::TweenerCore<float>>();
    core->setter = std::move(onValue);
    // FromValue mode supplies the start from `fromValue`, so there is no getter to set.
    core->mode = Detail::TweenerCore<float>::Mode::FromValue;
    core->fromValue = from;
    core->endValue = to;
    core->duration = CheckedDuration(duration, "Virtual");
    Manager().Add(core);
    return TweenerHandle<float>(std::move(core));
}

TweenHandle DelayedCall(float delay, Callback callback) {
    auto core = std::make_shared<Detail::EmptyCore>();
    core->delay = CheckedDuration(delay, "DelayedCall");
    // The callback is the completion of a tween that has nothing to animate. A plain kill skips
    // it, because killing runs only onKill; a kill with completion runs it early.
    core->onComplete = std::move(callback);
    Manager().Add(core);
    return TweenHandle(std::move(core));
}

SequenceHandle Sequence() {
    auto core = std::make_shared<Detail::SequenceCore>();
    // With an easing curve here, children would run at uneven speed. Linear maps sequence time
    // straight onto child time.
    core->ease = Detail::EaseSpec{.ease = Ease::Linear};
    Manager().Add(core);
    return SequenceHandle(std::move(core));
}

int Kill(const void* target, bool complete) {
    return Manager().Kill(target, complete);
}
int KillAll(bool complete) {
    return Manager().KillAll(complete);
}
bool IsTweening(const void* target) {
    return Manager().IsTweening(target);
}

}  // namespace Tween
