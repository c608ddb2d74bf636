// Handles to tweens: the settings, callbacks, control and queries of one tween
// or sequence. A handle shares ownership of its tween's state, so it never
// dangles: once the tween is killed (or its runtime is gone) every call on the
// handle does nothing and the queries report an inactive tween. A default
// handle behaves the same.
//
// Setters return the handle, so settings chain:
//   Tween::To(get, set, 1.0f, 0.3f).SetEase(Tween::Ease::OutBack).SetDelay(0.1f);
//
// A tween inside a sequence is driven by the sequence only: Kill and Complete
// on it act on the outermost sequence that holds it (a sequence cannot play
// with a hole in it); Play, Pause, Restart, Rewind, Goto and the timing
// settings (delay, loops) are ignored with a logged warning. Its ease and
// callbacks still apply. Main thread only.
#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <memory>
#include <utility>

#include "platform/engine/animation_curve.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/tween/ease.h"
#include "platform/tween/fwd.h"
#include "platform/tween/tween_core.h"
#include "platform/tween/tween_types.h"

namespace Tween {

// How a tween follows a game object it is linked to.
enum class LinkBehaviour {
    KillOnDestroy,       // killed (without completing) once the object is destroyed
    PauseWhileInactive,  // the same, and holds still while the object is not
                         // active in the hierarchy
};

template <class Self>
class BasicHandle {
  public:
    // --- queries

    // Alive: not killed. A finished tween with auto-kill off stays active.
    bool IsActive() const { return _core && !_core->killed; }
    // Active, not paused and not finished (a tween in its delay is playing).
    // A nested tween answers for its outermost sequence.
    bool IsPlaying() const {
        if (!IsActive()) return false;
        const Detail::TweenCore& root = _core->Root();
        return root.playing && !root.complete;
    }
    // Ran to its end; still readable after a kill, so an OnKill handler can
    // tell a finished tween from one cut short.
    bool IsComplete() const { return _core && _core->complete; }
    bool IsStarted() const { return _core && _core->started; }
    bool IsInSequence() const { return IsActive() && !_core->IsRoot(); }

    // Seconds played since the start (delay excluded); with includeLoops false,
    // within the current cycle.
    float Elapsed(bool includeLoops = true) const {
        if (!IsActive()) return 0;
        double p = _core->position;
        if (!includeLoops) {
            double cycle = _core->CycleDuration();
            if (cycle <= 0) return 0;
            p -= cycle *
                 static_cast<double>(std::min<int64_t>(_core->completedLoops, LoopsOrMax() - 1));
        }
        return static_cast<float>(p);
    }
    // One cycle, or all loops (infinity for infinite loops); delay excluded.
    float Duration(bool includeLoops = true) const {
        if (!IsActive()) return 0;
        return static_cast<float>(includeLoops ? _core->FullDuration() : _core->CycleDuration());
    }
    float Delay() const { return IsActive() ? static_cast<float>(_core->delay) : 0; }
    int Loops() const { return IsActive() ? _core->loops : 0; }
    int CompletedLoops() const { return IsActive() ? static_cast<int>(_core->completedLoops) : 0; }

    // --- settings

    Self& SetEase(Ease ease) {
        if (IsActive()) _core->ease = Detail::EaseSpec{.ease = ease};
        return self();
    }
    // Back overshoot or elastic amplitude and period (0: standard period).
    Self& SetEase(Ease ease, float overshootOrAmplitude, float period = 0) {
        if (IsActive())
            _core->ease = Detail::EaseSpec{.ease = ease,
                                           .customShape = true,
                                           .overshootOrAmplitude = overshootOrAmplitude,
                                           .period = period};
        return self();
    }
    // A throwing or non-finite custom ease counts as linear for that update.
    Self& SetEase(EaseFunction ease) {
        if (IsActive()) {
            if (ease)
                _core->ease = Detail::EaseSpec{.function = std::move(ease)};
            else
                Warn("SetEase(function) with an empty function ignored");
        }
        return self();
    }
    // The curve over its keyed range stands for t in [0, 1].
    Self& SetEase(const Engine::AnimationCurve& curve) {
        if (!IsActive()) return self();
        if (curve.length() == 0) {
            Warn("SetEase(curve) with an empty curve ignored");
            return self();
        }
        return SetEase(EaseFunction([curve](float t) { return curve.EvaluateNormalized(t); }));
    }
    // Seconds before the start; counted again by Restart(true). Negative counts as 0.
    Self& SetDelay(float seconds) {
        if (Settable("SetDelay")) _core->delay = seconds > 0 ? seconds : 0;
        return self();
    }
    // loops < 0: infinite; 0 counts as 1.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        if (Settable("SetLoops")) {
            _core->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
            _core->loopType = type;
        }
        return self();
    }
    Self& SetUpdate(UpdateType type) {
        if (IsActive()) _core->updateType = type;
        return self();
    }
    // On (the default): killed when it completes. Off: stays active, and can be
    // restarted, until killed.
    Self& SetAutoKill(bool autoKill = true) {
        if (IsActive()) _core->autoKill = autoKill;
        return self();
    }
    // Multiplies the time this tween receives; below 0 counts as 0.
    Self& SetTimeScale(float scale) {
        if (IsActive()) _core->timeScale = std::isfinite(scale) && scale > 0 ? scale : 0;
        return self();
    }
    // Groups tweens for Tween::Kill(target) and Tween::IsTweening(target). Only
    // compared, never dereferenced.
    Self& SetTarget(const void* target) {
        if (IsActive()) _core->target = target;
        return self();
    }
    // Killed (without completing) at the first update where isAlive answers
    // false; the check runs also while paused or waiting for the delay.
    Self& SetLink(Predicate isAlive) { return SetLink(std::move(isAlive), nullptr); }
    // Also holds still while isActive answers false (its object left the active
    // hierarchy) and goes on when it answers true again.
    Self& SetLink(Predicate isAlive, Predicate isActive) {
        if (!IsActive()) return self();
        if (!_core->IsRoot()) {
            Warn("SetLink on a tween inside a sequence ignored; link the sequence");
            return self();
        }
        _core->linkAlive = std::move(isAlive);
        _core->linkActive = std::move(isActive);
        return self();
    }

    // Links to a scene object (an Engine::GameObject; for a component pass its
    // gameObject()). The object is only touched while its id is alive.
    template <class TObject>
    requires requires(const TObject& o) {
        { o.id() } -> std::convertible_to<Engine::ObjectId>;
        { o.activeInHierarchy() } -> std::convertible_to<bool>;
    }
    Self& SetLink(const TObject& object, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy) {
        const Engine::ObjectId id = object.id();
        const TObject* raw = &object;
        Predicate alive = [id] { return Engine::ObjectSlots::IsAlive(id); };
        if (behaviour == LinkBehaviour::KillOnDestroy) return SetLink(std::move(alive));
        return SetLink(std::move(alive), [id, raw] {
            return Engine::ObjectSlots::IsAlive(id) && raw->activeInHierarchy();
        });
    }

    // Once, at the first update after the delay, when the start values are captured.
    Self& OnStart(Callback callback) {
        return Set(&Detail::TweenCore::onStart, std::move(callback));
    }
    // After every update that rendered the tween.
    Self& OnUpdate(Callback callback) {
        return Set(&Detail::TweenCore::onUpdate, std::move(callback));
    }
    // At the end of every cycle, the last one included. An end passed during
    // an update runs it with that cycle's end values shown, before the next
    // cycle renders; the last end runs it after OnUpdate.
    Self& OnStepComplete(Callback callback) {
        return Set(&Detail::TweenCore::onStepComplete, std::move(callback));
    }
    // When the tween reaches its end (never for infinite loops).
    Self& OnComplete(Callback callback) {
        return Set(&Detail::TweenCore::onComplete, std::move(callback));
    }
    // When it is killed, by a call, by auto-kill after OnComplete, by its
    // sequence or by its link. Not when the runtime goes away.
    Self& OnKill(Callback callback) { return Set(&Detail::TweenCore::onKill, std::move(callback)); }

    // --- control

    void Play() {
        if (Controllable("Play")) _core->playing = true;
    }
    void Pause() {
        if (Controllable("Pause")) _core->playing = false;
    }
    void TogglePause() {
        if (Controllable("TogglePause")) _core->playing = !_core->playing;
    }
    // Back to the start values and playing; includeDelay waits the delay again.
    // Start values captured earlier are kept, and OnStart does not run again.
    void Restart(bool includeDelay = true) {
        if (!Controllable("Restart")) return;
        auto keep = _core;
        keep->Restart(includeDelay);
    }
    // Back to the start values, paused.
    void Rewind(bool includeDelay = true) {
        if (!Controllable("Rewind")) return;
        auto keep = _core;
        keep->Rewind(includeDelay);
    }
    // To the end at once: the end values, OnUpdate, OnStepComplete for the
    // remaining cycles, OnComplete (then auto-kill). Nothing for infinite loops.
    void Complete() {
        if (!IsActive()) return;
        auto keep = _core;
        keep->Complete();
    }
    // Kills at once and runs OnKill; with complete, completes first as Complete().
    void Kill(bool complete = false) {
        if (!IsActive()) return;
        auto keep = _core;
        keep->Kill(complete);
    }
    // To `position` seconds (delay excluded). The state afterwards is as if the
    // tween had played there from its start, with the callbacks met on the way;
    // it then plays when andPlay is true, else it is paused.
    void Goto(float position, bool andPlay = false) {
        if (!Controllable("Goto")) return;
        auto keep = _core;
        keep->Goto(position, andPlay);
    }

    // --- identity

    // The shared state; for the tween module and stream adapters.
    const std::shared_ptr<Detail::TweenCore>& core() const { return _core; }
    template <class Other>
    bool operator==(const BasicHandle<Other>& o) const {
        return _core == o.core();
    }

  protected:
    BasicHandle() = default;
    explicit BasicHandle(std::shared_ptr<Detail::TweenCore> core) : _core(std::move(core)) {}

    Self& self() { return static_cast<Self&>(*this); }

    static void Warn(const char* message) {
        Engine::Log::Warning(std::string("[Tween] ") + message);
    }
    // Timing settings: refused on a nested tween.
    bool Settable(const char* operation) {
        if (!IsActive()) return false;
        if (_core->IsRoot()) return true;
        Engine::Log::Warning(std::string("[Tween] ") + operation +
                             " on a tween inside a sequence ignored");
        return false;
    }
    bool Controllable(const char* operation) { return Settable(operation); }

    Self& Set(Callback Detail::TweenCore::*slot, Callback callback) {
        if (IsActive()) (*_core).*slot = std::move(callback);
        return self();
    }

    int64_t LoopsOrMax() const {
        int l = _core->EffectiveLoops();
        return l < 0 ? std::numeric_limits<int64_t>::max() : l;
    }

    std::shared_ptr<Detail::TweenCore> _core;
};

// Any tween or sequence. Every typed handle converts to it.
class TweenHandle : public BasicHandle<TweenHandle> {
  public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<Detail::TweenCore> core) : BasicHandle(std::move(core)) {}
    template <class Other>
    TweenHandle(const BasicHandle<Other>& other)  // NOLINT: any handle is a tween handle
        : BasicHandle(other.core()) {}
};

// A tween of one value of type T through a getter and a setter.
template <class T>
class TweenerHandle : public BasicHandle<TweenerHandle<T>> {
    static_assert(Tweenable<T>, "tweens animate float, Vector2/3/4 or Color");
    using Base = BasicHandle<TweenerHandle<T>>;

  public:
    TweenerHandle() = default;
    explicit TweenerHandle(std::shared_ptr<Detail::TweenerCore<T>> core) : Base(std::move(core)) {}

    // Runs from the end value to the value found at start (with relative, from
    // the value at start plus the end value).
    TweenerHandle& From(bool relative = false) {
        if (Unstarted("From")) {
            Typed().mode = Detail::TweenerCore<T>::Mode::FromEnd;
            Typed().relative = relative;
        }
        return *this;
    }
    // Runs from `fromValue` to the end value; the property jumps to fromValue at
    // the start (the first update after the delay), not before.
    TweenerHandle& From(T fromValue) {
        if (Unstarted("From")) {
            Typed().mode = Detail::TweenerCore<T>::Mode::FromValue;
            Typed().fromValue = fromValue;
        }
        return *this;
    }
    // The end value is an offset from the start value.
    TweenerHandle& SetRelative(bool relative = true) {
        if (Unstarted("SetRelative")) Typed().relative = relative;
        return *this;
    }
    // Values captured at start (defaults before).
    T StartValue() const { return this->IsActive() ? Typed().startValue : T{}; }
    T EndValue() const {
        if (!this->IsActive()) return T{};
        return Typed().started ? Typed().targetValue : Typed().endValue;
    }

  private:
    Detail::TweenerCore<T>& Typed() const {
        return static_cast<Detail::TweenerCore<T>&>(*this->_core);
    }
    bool Unstarted(const char* operation) {
        if (!this->IsActive()) return false;
        if (!Typed().started) return true;
        Base::Warn((std::string(operation) + " after the tween started ignored").c_str());
        return false;
    }
};

}  // namespace Tween
