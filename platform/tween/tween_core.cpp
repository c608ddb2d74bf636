/*
 * Advances tweens and sequences through delay, loops, completion and kill. Step turns a frame
 * delta into a position, and GotoPosition renders it and runs the callbacks. A sequence renders by
 * calling GotoPosition on its children, so one path serves both levels. Callbacks may restart or
 * kill the tween they run in; resets and kills therefore raise `epoch`, and running code stops
 * when it sees a change. Setter errors are noted on the root and settled after the update.
 */
#include "platform/tween/tween_core.h"

#include <algorithm>

#include "platform/engine/log.h"

namespace Tween::Detail {

namespace {

// A predicate that throws counts as false: the "alive" check then kills the tween, and the
// "active" check holds it for this update.
bool Ask(Predicate& predicate, const char* what) {
    try {
        return predicate();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(),
                               std::string("[Tween] link predicate (") + what + ") threw");
        return false;
    }
}

}  // namespace

// A custom function takes precedence over the named ease. If it throws or returns NaN or infinity,
// the plain progress t is used, so a bad ease becomes linear.
float EaseSpec::Apply(float t) const {
    if (function) {
        try {
            float v = function(t);
            return std::isfinite(v) ? v : t;
        } catch (...) {
            Engine::Log::Exception(std::current_exception(), "[Tween] custom ease threw");
            return t;
        }
    }
    if (customShape) return Evaluate(ease, t, overshootOrAmplitude, period);
    return Evaluate(ease, t);
}

double EaseSpec::ApplyPrecise(double t) const {
    // Stays in double. Float fractions just below 1 are about 6e-8 apart, which is 0.6 ms on a
    // 10,000 s timeline.
    if (!function && ease == Ease::Linear) return std::clamp(t, 0.0, 1.0);
    return Apply(static_cast<float>(t));
}

// ---------------------------------------------------------------- TweenCore

int TweenCore::EffectiveLoops() const {
    // A cycle of no length would never use up time, so even an infinite loop count becomes 1.
    if (CycleDuration() <= kTimeEpsilon) return 1;
    return loops;
}

// The delay is not included: three loops of 0.5 s give 1.5 whatever the delay is.
double TweenCore::FullDuration() const {
    int l = EffectiveLoops();
    if (l < 0) return std::numeric_limits<double>::infinity();
    return CycleDuration() * l;
}

TweenCore& TweenCore::Root() {
    TweenCore* t = this;
    while (t->parent)
        t = t->parent;
    return *t;
}

void TweenCore::Step(double dt) {
    if (killed) return;
    // Checked before the pause and completion tests, so a paused or finished tween whose link has
    // died is still killed.
    if (linkAlive && !Ask(linkAlive, "alive")) {
        Kill(false);
        return;
    }
    if (!playing || complete) return;
    if (linkActive && !Ask(linkActive, "active")) return;
    dt *= timeScale;
    // A negative or NaN delta becomes 0, so time cannot run backwards here.
    if (!(dt > 0)) dt = 0;
    if (!delayDone) {
        delayElapsed += dt;
        if (delayElapsed < delay - kTimeEpsilon) return;
        // Time beyond the delay goes into the tween. With a delay of 0.5 and two frames of 0.3,
        // the tween begins at 0.1.
        dt = std::max(0.0, delayElapsed - delay);
        delayElapsed = delay;
        delayDone = true;
    }
    GotoPosition(position + dt);
    SettleFault();
}

// Moves to position p, which excludes the delay. Forward moves finish the cycles they pass and run
// their callbacks; backward moves only render the new position and run onUpdate.
void TweenCore::GotoPosition(double p) {
    if (killed) return;
    // After anything that can run user code, this tells whether the tween was reset or killed
    // meanwhile. Carrying on would overwrite the new state with old locals.
    const uint64_t myEpoch = epoch;
    auto interrupted = [&] { return killed || epoch != myEpoch; };
    const bool wasStarted = started;
    // `started` survives resets, so a replay keeps the start values captured first and does not
    // run onStart again.
    if (!started) {
        started = true;
        Capture();
        Invoke(onStart);
        if (interrupted()) return;
    }

    if (!(p > 0)) p = 0;
    const double cycle = CycleDuration();
    const int l = cycle <= kTimeEpsilon ? 1 : loops;
    const double full = l < 0 ? std::numeric_limits<double>::infinity() : cycle * l;
    // Snaps to the exact end, so that rounding in summed deltas cannot leave the tween just short
    // of completion.
    if (l > 0 && p >= full - kTimeEpsilon) p = full;
    const bool done = l > 0 && p >= full;

    int64_t loopsDone, cycleIndex;
    double fraction;
    if (done) {
        loopsDone = l;
        cycleIndex = l - 1;
        fraction = 1;
    } else {
        // Not done means a cycle longer than kTimeEpsilon. Most updates stay
        // in the current cycle, which needs no floor.
        double cycleStart = static_cast<double>(completedLoops) * cycle;
        double within = p - cycleStart;
        if (within >= -kTimeEpsilon && within + kTimeEpsilon < cycle) {
            loopsDone = completedLoops;
        } else {
            // For a cycle of 0.5 and p = 1.75 this gives 3 finished loops and 0.25 left, a
            // fraction of 0.5.
            loopsDone = static_cast<int64_t>(std::floor((p + kTimeEpsilon) / cycle));
            within = p - static_cast<double>(loopsDone) * cycle;
        }
        cycleIndex = loopsDone;
        fraction = std::clamp(within / cycle, 0.0, 1.0);
    }

    if (wasStarted && p < position - kTimeEpsilon) {
        complete = false;
        position = p;
        completedLoops = loopsDone;
        Render(cycleIndex, fraction);
        if (!interrupted()) Invoke(onUpdate);
        return;
    }

    position = p;
    // Every cycle finished before the last one passed here runs to its end and
    // runs OnStepComplete before the next cycle begins.
    const int64_t finishBefore = done ? loopsDone - 1 : loopsDone;
    while (completedLoops < finishBefore) {
        const int64_t k = completedLoops;
        Render(k, 1.0);
        if (interrupted()) return;
        // Counted before the callback runs, so the callback sees this loop as done.
        completedLoops = k + 1;
        Invoke(onStepComplete);
        if (interrupted()) return;
        BeginCycle(k + 1);
        if (interrupted()) return;
    }
    // Has to be worked out before completedLoops is overwritten below.
    const bool reachedEnd = done && completedLoops < loopsDone;
    Render(cycleIndex, fraction);
    if (interrupted()) return;
    completedLoops = loopsDone;
    Invoke(onUpdate);
    if (interrupted()) return;
    if (reachedEnd) {
        Invoke(onStepComplete);
        if (interrupted()) return;
    }
    // Rendering the end again must not run onComplete twice.
    if (!done || complete) return;
    complete = true;
    Invoke(onComplete);
    // A callback that restarted the tween keeps it.
    if (interrupted() || !complete) return;
    // A finished child stays alive because its sequence may loop, reverse or restart; it is killed
    // along with the root.
    if (autoKill && IsRoot()) KillNow();
}

void TweenCore::Goto(double p, bool andPlay) {
    if (killed) return;
    if (!(p > 0)) p = 0;
    // Endless tweens have no end to clamp to.
    if (EffectiveLoops() > 0) p = std::min(p, FullDuration());
    // Going back replays from the start, so the state is as if played to p.
    if (started && p < position - kTimeEpsilon) ResetToStart();
    delayDone = true;
    delayElapsed = delay;
    GotoPosition(p);
    // Set after the move, so it decides the play state whatever the callbacks did on the way.
    if (!killed) playing = andPlay;
    SettleFault();
}

void TweenCore::Rewind(bool includeDelay) {
    if (killed) return;
    ResetToStart();
    // Without the delay, it is marked as already served, so the next update moves the tween at
    // once.
    delayDone = !includeDelay;
    delayElapsed = includeDelay ? 0 : delay;
    playing = false;
    SettleFault();
}

void TweenCore::Restart(bool includeDelay) {
    Rewind(includeDelay);
    // Rewind pauses and may kill the tween if a setter throws, hence the order and the check.
    if (!killed) playing = true;
}

void TweenCore::Complete() {
    if (killed) return;
    if (!IsRoot()) {
        Root().Complete();
        return;
    }
    // An endless tween has no last position, so the call does nothing.
    if (complete || EffectiveLoops() < 0) return;
    delayDone = true;
    delayElapsed = delay;
    GotoPosition(FullDuration());
    SettleFault();
}

void TweenCore::Kill(bool withComplete) {
    if (killed) return;
    if (!IsRoot()) {
        Root().Kill(withComplete);
        return;
    }
    // Completing may already kill through auto-kill; KillNow then returns without a second onKill.
    if (withComplete) Complete();
    KillNow();
}

// The flags are set before any callback, so a kill from inside onKill returns at once. Children
// are killed before this tween's own onKill runs.
void TweenCore::KillNow() {
    if (killed) return;
    killed = true;
    playing = false;
    ++epoch;
    OnKilled();
    Invoke(onKill);
}

// Ends the tween silently: no onKill and no completion.
void TweenCore::Abandon() {
    killed = true;
    playing = false;
    ++epoch;
}

// Restores the start values only if they were captured. The delay is left to the caller.
void TweenCore::ResetToStart() {
    ++epoch;
    if (started) RenderStart();
    position = 0;
    completedLoops = 0;
    complete = false;
}

// Clears progress without rendering. The delay is marked done because the sequence counts it as
// part of the child's slot.
void TweenCore::ResetForAdoption() {
    ++epoch;
    position = 0;
    completedLoops = 0;
    complete = false;
    delayDone = true;
    delayElapsed = delay;
}

// Frees whatever the callbacks captured, even if a handle keeps the core alive.
void TweenCore::ReleaseResources() {
    onStart = onUpdate = onStepComplete = onComplete = onKill = nullptr;
    linkAlive = linkActive = nullptr;
    ease.function = nullptr;
}

void TweenCore::Invoke(Callback& slot) {
    if (!slot) return;
    // Move it out while it runs: a callback that replaces itself must not
    // destroy the function it is running in.
    Callback running = std::move(slot);
    // While the callback runs the slot is empty, so the same event cannot re-enter it. It is put
    // back afterwards unless the callback installed another.
    slot = nullptr;
    try {
        running();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[Tween] callback threw");
    }
    if (!slot) slot = std::move(running);
}

void TweenCore::Fault(const std::exception_ptr& error, const char* what) {
    Engine::Log::Exception(error, std::string("[Tween] ") + what + " threw; the tween is killed");
    // Only marks the root, since rendering is still under way further up. SettleFault kills it
    // when the outer operation ends.
    Root().faulted = true;
}

void TweenCore::SettleFault() {
    if (faulted && !killed) KillNow();
}

// ---------------------------------------------------------------- SequenceCore

SequenceCore::~SequenceCore() {
    // Handles may outlive the sequence; their children must not point at it.
    for (auto& e : _children)
        e.core->parent = nullptr;
}

// A sequence is open for building only until it starts, dies or is nested, since its length is
// then fixed in the parent.
bool SequenceCore::CanBuild(const char* operation) const {
    const char* why = nullptr;
    if (killed)
        why = "it was killed";
    else if (started)
        why = "it has started";
    else if (!IsRoot())
        why = "it is inside another sequence";
    if (!why) return true;
    Engine::Log::Warning(std::string("[Tween] Sequence.") + operation + " ignored: " + why);
    return false;
}

bool SequenceCore::CanAdopt(const std::shared_ptr<TweenCore>& child, const char* operation) const {
    const char* why = nullptr;
    if (!child)
        why = "the tween is empty";
    else if (child->killed)
        why = "the tween was killed";
    else if (!child->IsRoot())
        why = "the tween is already in a sequence";
    else {
        // Walks from this sequence up through its parents. If outer is inside s, outer.Append(s)
        // meets s on the way and is refused.
        for (const TweenCore* t = this; t; t = t->parent)
            if (t == child.get()) why = "a sequence cannot contain itself";
    }
    if (!why) return CanBuild(operation);
    Engine::Log::Warning(std::string("[Tween] Sequence.") + operation + " ignored: " + why);
    return false;
}

void SequenceCore::Place(std::shared_ptr<TweenCore> child, double start) {
    if (child->loops < 0) {
        Engine::Log::Warning("[Tween] a tween with infinite loops inside a sequence runs once");
        child->loops = 1;
    }
    child->parent = this;
    child->ResetForAdoption();
    // A child at 1 with a delay of 0.5 and two loops of 1 s ends at 3.5.
    double end = start + child->delay + child->FullDuration();
    // upper_bound places the child after others with the same start, which keeps insertion order
    // on ties.
    auto pos = std::upper_bound(_children.begin(), _children.end(), start,
                                [](double s, const Entry& e) { return s < e.start; });
    _children.insert(pos, Entry{std::move(child), start});
    _duration = std::max(_duration, end);
}

void SequenceCore::Shift(double seconds) {
    for (auto& e : _children)
        e.start += seconds;
    _duration += seconds;
    // The join point moves too, so a later Join still lines up with the same tween.
    _lastTweenStart += seconds;
}

bool SequenceCore::Append(std::shared_ptr<TweenCore> child) {
    if (!CanAdopt(child, "Append")) return false;
    // Taken before Place extends the duration: the old end is the new child's start.
    _lastTweenStart = _duration;
    Place(std::move(child), _duration);
    return true;
}

// Leaves the join point alone, so several Joins in a row share one start.
bool SequenceCore::Join(std::shared_ptr<TweenCore> child) {
    if (!CanAdopt(child, "Join")) return false;
    Place(std::move(child), _lastTweenStart);
    return true;
}

bool SequenceCore::Insert(double at, std::shared_ptr<TweenCore> child) {
    if (!CanAdopt(child, "Insert")) return false;
    if (!(at >= 0)) at = 0;
    _lastTweenStart = at;
    Place(std::move(child), at);
    return true;
}

bool SequenceCore::Prepend(std::shared_ptr<TweenCore> child) {
    if (!CanAdopt(child, "Prepend")) return false;
    // An endless child counts as one cycle, as Place will make it. Its full duration is infinite
    // and would push the other children out of reach.
    double length =
        child->delay + (child->loops < 0 ? child->CycleDuration() : child->FullDuration());
    Shift(length);
    _lastTweenStart = 0;
    Place(std::move(child), 0);
    return true;
}

bool SequenceCore::AppendInterval(double seconds) {
    if (!CanBuild("AppendInterval")) return false;
    // A gap is just a later end, with no child behind it; the next Append starts there.
    if (seconds > 0) _duration += seconds;
    return true;
}

bool SequenceCore::PrependInterval(double seconds) {
    if (!CanBuild("PrependInterval")) return false;
    if (seconds > 0) Shift(seconds);
    return true;
}

bool SequenceCore::InsertCallback(double at, Callback callback) {
    if (!CanBuild("InsertCallback")) return false;
    if (!(at >= 0)) at = 0;
    // A callback is a child without length that completes when the timeline reaches it. The join
    // point is not changed.
    auto call = std::make_shared<EmptyCore>();
    call->onComplete = std::move(callback);
    Place(std::move(call), at);
    return true;
}

double SequenceCore::TimelineTime(double fraction, int64_t cycleIndex) const {
    double u = fraction;
    // Odd Yoyo cycles run the same curve backwards. With a 2.5 s timeline, fraction 0.4 becomes
    // 0.6, which is 1.5 s under Linear.
    if (loopType == LoopType::Yoyo && (cycleIndex & 1)) u = 1 - u;
    // Overshooting eases would run children past their ends; the timeline
    // stays inside the sequence.
    double e = std::clamp(ease.ApplyPrecise(u), 0.0, 1.0);
    // Some eases do not end exactly on 0 or 1. Fixing the ends makes sure the last child can reach
    // completion.
    if (u >= 1)
        e = 1;
    else if (u <= 0)
        e = 0;
    return e * _duration;
}

void SequenceCore::Render(int64_t cycleIndex, double fraction) {
    RenderTimeline(TimelineTime(fraction, cycleIndex));
}

void SequenceCore::BeginCycle(int64_t) {
    // Restart (and Incremental, which sequences treat as Restart) replays the
    // timeline from its start values; Yoyo goes on from where it turned.
    if (loopType != LoopType::Yoyo) RenderStart();
}

void SequenceCore::RenderStart() {
    // Latest first, so the earliest child's start value is what remains when
    // several children drive one property.
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        if (it->core->started) it->core->ResetToStart();
    }
    // The next render then counts as a forward move.
    _lastTime = 0;
}

void SequenceCore::RenderTimeline(double time) {
    const uint64_t myEpoch = epoch;
    // Going back, later children are rendered first, so an earlier child has the last word on a
    // shared property.
    const bool forward = time >= _lastTime;
    _lastTime = time;
    const size_t n = _children.size();
    for (size_t i = 0; i < n; ++i) {
        RenderChild(_children[forward ? i : n - 1 - i], time);
        // A child's callback may have killed or reset this sequence, so the remaining children are
        // left as they are.
        if (killed || epoch != myEpoch) return;
    }
}

void SequenceCore::RenderChild(Entry& entry, double time) {
    TweenCore& child = *entry.core;
    if (child.killed) return;
    const double local = time - entry.start - child.delay;
    if (local < -kTimeEpsilon) {
        // Before the child's start (a yoyo going back): show its start values.
        if (child.started && (child.position > kTimeEpsilon || child.complete))
            child.ResetToStart();
        return;
    }
    const double full = child.FullDuration();
    const bool atEnd = local >= full - kTimeEpsilon;
    // Small differences snap to the exact start or end, so children finish cleanly despite
    // rounding.
    const double p = atEnd ? full : (local <= kTimeEpsilon ? 0.0 : local);
    // Skips children that would not move, so finished ones are not rendered again. The completion
    // test lets a zero-length callback fire although its position stays 0, once per forward pass.
    if (!child.started || std::fabs(p - child.position) > kTimeEpsilon ||
        (atEnd && !child.complete))
        child.GotoPosition(p);
}

// Calls KillNow because Kill on a child would go back up to the root.
void SequenceCore::OnKilled() {
    for (auto& e : _children)
        e.core->KillNow();
}

void SequenceCore::Abandon() {
    TweenCore::Abandon();
    for (auto& e : _children)
        e.core->Abandon();
}

// Children are detached before the list is cleared, since a handle may keep one alive and its
// parent pointer would dangle.
void SequenceCore::ReleaseResources() {
    for (auto& e : _children) {
        e.core->ReleaseResources();
        e.core->parent = nullptr;
    }
    _children.clear();
    TweenCore::ReleaseResources();
}

}  // namespace Tween::Detail
