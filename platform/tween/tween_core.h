// The objects behind tween handles: one timeline logic for every tween
// (delay, loops, eases, callbacks, kill), property tweens over a getter and a
// setter, and sequences of child tweens. Scene code uses the handles of
// tween_handle.h and the factories of tween.h; this is their machinery.
//
// Time model: a tween's position runs from 0 to its full duration (cycle
// length times loops), delay excluded. Every update moves the position forward
// and renders the value at the new position, then runs OnUpdate. A cycle end
// passed on the way is rendered and runs OnStepComplete before the next cycle
// begins; the last one runs OnStepComplete after OnUpdate, then OnComplete.
// A sequence renders its children at the sequence's (eased) timeline time, so
// a child is driven by its sequence only. Missed cycle ends are caught up, one
// OnStepComplete each, however long the step.
//
// Main thread only. User code (getters, setters, callbacks, predicates) may
// kill, restart or create tweens while it runs; every loop here re-checks
// `killed` and an epoch counter after each call out.
#pragma once

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/tween/ease.h"
#include "platform/tween/tween_types.h"

namespace Tween::Detail {

// Slack when comparing times, so float durations and double frame steps agree
// at the boundaries (three frames of 0.1 s end a 0.3f s tween).
inline constexpr double kTimeEpsilon = 1e-6;

struct EaseSpec {
    Ease ease = kDefaultEase;
    bool customShape = false;  // overshootOrAmplitude and period were given
    float overshootOrAmplitude = kDefaultOvershoot;
    float period = 0;
    EaseFunction function;  // wins over `ease` when set

    float Apply(float t) const;
    // Same, keeping double precision for Linear (sequence timelines).
    double ApplyPrecise(double t) const;
};

class SequenceCore;

class TweenCore {
  public:
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // --- settings
    double delay = 0;
    int loops = 1;  // -1: infinite
    LoopType loopType = LoopType::Restart;
    EaseSpec ease;
    UpdateType updateType = UpdateType::Scaled;
    bool autoKill = true;
    float timeScale = 1;
    const void* target = nullptr;
    Callback onStart, onUpdate, onStepComplete, onComplete, onKill;
    Predicate linkAlive, linkActive;

    // --- state
    SequenceCore* parent = nullptr;  // owner while nested
    bool killed = false;
    bool playing = true;
    bool started = false;  // start values captured, OnStart run
    bool complete = false;
    bool delayDone = false;
    bool faulted = false;  // a getter or setter threw: killed after the current step
    double delayElapsed = 0;
    double position = 0;
    int64_t completedLoops = 0;
    uint64_t epoch = 0;  // moves on every rewind, so running loops notice a restart

    virtual double CycleDuration() const = 0;
    // Loops that actually run: a zero-length cycle cannot repeat.
    int EffectiveLoops() const;
    // Cycle length times loops, delay excluded; infinite for infinite loops.
    double FullDuration() const;
    TweenCore& Root();
    bool IsRoot() const { return parent == nullptr; }

    // One update of a root tween by dt seconds (already scaled or unscaled).
    void Step(double dt);
    // Moves to position p and renders it. Forwards, the callbacks met run;
    // backwards (a yoyo sequence driving its child) only OnUpdate runs.
    void GotoPosition(double p);

    // User control of a root tween (the handles forward Kill and Complete of a
    // nested tween to its root and refuse the rest).
    void Goto(double p, bool andPlay);
    void Rewind(bool includeDelay);
    void Restart(bool includeDelay);
    void Complete();
    void Kill(bool withComplete);

    // Marks killed and runs OnKill (children first), without forwarding.
    void KillNow();
    // Marks killed without running any callback: the manager is going away.
    virtual void Abandon();
    // Back to position 0 with the start values rendered; no callbacks.
    void ResetToStart();
    // Forgets playback state when it becomes a sequence's child.
    void ResetForAdoption();
    // Drops user functions (and children). Only at a point where none of them
    // can be running: the manager's clean-up after its update.
    virtual void ReleaseResources();

    // Runs a user callback stored in `slot`; a throw is logged and swallowed.
    // The slot may be reassigned by the callback itself.
    static void Invoke(Callback& slot);
    // Records a getter or setter failure: logged, and the root is killed at the
    // end of the current step or control call.
    void Fault(const std::exception_ptr& error, const char* what);
    // Kills the tween when a fault was recorded.
    void SettleFault();

  protected:
    TweenCore() = default;

    virtual void Capture() {}
    // Renders cycle `cycleIndex` at `fraction` of its length (0..1, linear, in
    // play order).
    virtual void Render(int64_t cycleIndex, double fraction) = 0;
    // Moving forwards into cycle `cycleIndex` (> 0), after the previous one ended.
    virtual void BeginCycle(int64_t cycleIndex) { (void)cycleIndex; }
    // Renders the start values (position 0 of cycle 0).
    virtual void RenderStart() = 0;
    virtual void OnKilled() {}
};

// A tween that has no property: delayed calls and sequence callbacks.
class EmptyCore final : public TweenCore {
  public:
    EmptyCore() = default;
    double CycleDuration() const override { return 0; }

  protected:
    void Render(int64_t, double) override {}
    void RenderStart() override {}
};

template <Tweenable T>
class TweenerCore final : public TweenCore {
  public:
    enum class Mode {
        To,         // from the value at start to endValue
        FromEnd,    // from endValue to the value at start
        FromValue,  // from fromValue to endValue
    };

    Getter<T> getter;
    Setter<T> setter;
    T endValue{};
    T fromValue{};
    double duration = 0;
    Mode mode = Mode::To;
    bool relative = false;  // endValue is an offset from the value at start
    // Captured at start.
    T startValue{};
    T targetValue{};

    TweenerCore() = default;

    double CycleDuration() const override { return duration; }

    void ReleaseResources() override {
        getter = nullptr;
        setter = nullptr;
        TweenCore::ReleaseResources();
    }

  protected:
    void Capture() override {
        T current{};
        if (getter) {
            try {
                current = getter();
            } catch (...) {
                _propertyFailed = true;
                Fault(std::current_exception(), "getter");
            }
        }
        switch (mode) {
            case Mode::To:
                startValue = current;
                targetValue = relative ? current + endValue : endValue;
                break;
            case Mode::FromEnd:
                targetValue = current;
                startValue = relative ? current + endValue : endValue;
                break;
            case Mode::FromValue:
                startValue = fromValue;
                targetValue = relative ? fromValue + endValue : endValue;
                break;
        }
    }

    void Render(int64_t cycleIndex, double fraction) override {
        double u = fraction;
        if (loopType == LoopType::Yoyo && (cycleIndex & 1)) u = 1 - u;
        float e = ease.Apply(static_cast<float>(u));
        T a = startValue, b = targetValue;
        if (loopType == LoopType::Incremental && cycleIndex > 0) {
            T offset = (b - a) * static_cast<float>(cycleIndex);
            a = a + offset;
            b = b + offset;
        }
        // Exact ends, so a finished tween leaves exactly its end value.
        if (e == 1.0f)
            Apply(b);
        else if (e == 0.0f)
            Apply(a);
        else
            Apply(a + (b - a) * e);
    }

    void RenderStart() override { Apply(startValue); }

  private:
    void Apply(const T& value) {
        if (_propertyFailed || !setter) return;
        try {
            setter(value);
        } catch (...) {
            _propertyFailed = true;
            Fault(std::current_exception(), "setter");
        }
    }

    // Once its getter or setter threw, the tween leaves the property alone.
    bool _propertyFailed = false;
};

class SequenceCore final : public TweenCore {
  public:
    struct Entry {
        std::shared_ptr<TweenCore> core;
        double start = 0;  // where the child's slot (its delay, then its run) begins
    };

    SequenceCore() = default;
    ~SequenceCore() override;

    double CycleDuration() const override { return _duration; }
    const std::vector<Entry>& children() const { return _children; }

    // Building, before the sequence first updates. Each answers false, with a
    // logged warning, when it refuses (see CanBuild and CanAdopt).
    bool Append(std::shared_ptr<TweenCore> child);
    bool Join(std::shared_ptr<TweenCore> child);
    bool Insert(double at, std::shared_ptr<TweenCore> child);
    bool Prepend(std::shared_ptr<TweenCore> child);
    bool AppendInterval(double seconds);
    bool PrependInterval(double seconds);
    bool InsertCallback(double at, Callback callback);
    bool AppendCallback(Callback callback) {
        return InsertCallback(_duration, std::move(callback));
    }

    void Abandon() override;
    void ReleaseResources() override;

  protected:
    void Render(int64_t cycleIndex, double fraction) override;
    void BeginCycle(int64_t cycleIndex) override;
    void RenderStart() override;
    void OnKilled() override;

  private:
    bool CanBuild(const char* operation) const;
    bool CanAdopt(const std::shared_ptr<TweenCore>& child, const char* operation) const;
    void Place(std::shared_ptr<TweenCore> child, double start);
    void Shift(double seconds);
    double TimelineTime(double fraction, int64_t cycleIndex) const;
    void RenderTimeline(double time);
    void RenderChild(Entry& entry, double time);

    std::vector<Entry> _children;  // sorted by start, stable
    double _duration = 0;
    double _lastTweenStart = 0;  // where Join places a child
    double _lastTime = 0;        // timeline time of the last render
};

}  // namespace Tween::Detail
