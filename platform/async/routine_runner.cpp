/*
 * Runs routines from three hooks of the frame loop: Routines, EndOfFrame and FixedUpdate. Start
 * registers an entry and steps it at once; Resume performs a step and Arm records what the new
 * pause waits for, which IsDue tests in later passes. Entries are shared pointers, listed in start
 * order and also reachable by slot and generation through handles. User code can call back into
 * the runner from a step or a frame's destructor, so the lists are updated before frames are
 * destroyed. RoutineToTask wraps a routine so that its end, failure or stop settles a task.
 */
#include "platform/async/routine_runner.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <variant>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace Async {

namespace {

// Process-wide, so a handle never matches a later routine of any runner.
std::atomic<uint64_t> g_nextGeneration{1};

// Floating-point slack when deciding whether a wait has elapsed.
constexpr double kTimeEpsilon = 1e-9;

// NaN compares false with everything, so a deadline made from it would never be reached. Negative
// waits become 0, which still means a later frame, because IsDue refuses the frame of the pause.
double SanitizedSeconds(double seconds, const char* what) {
    if (std::isnan(seconds)) {
        Engine::Log::Warning(std::string(what) + ": NaN seconds, waiting one frame instead");
        return 0;
    }
    return std::max(seconds, 0.0);
}

// Merges lambdas into one visitor. A lambda naming a pause type is preferred over the generic
// `const auto&` one, which takes the remaining types.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

// State of one started routine. It stays in `_order` and its slot while alive; passes and Resume
// hold extra references, so it can be removed in the middle of either.
struct RoutineRunner::Entry {
    Routine routine;
    // 0 means no owner in log texts.
    uint64_t ownerKey = 0;
    std::function<bool()> ownerActive;
    uint32_t slot = 0;
    uint64_t generation = 0;
    bool alive = true;
    // Set while the body is on the call stack, when its frame must not be destroyed.
    bool stepping = false;
    WaitPhase phase = WaitPhase::Routines;
    // Frame in which it paused: frame waits resume in a later frame.
    int64_t pausedFrame = 0;
    // Pass count of its phase when it paused: it resumes in a later pass.
    uint64_t pausedPass = 0;
    // Deadline on the scaled or the real-time clock, depending on the pause; unused by other
    // pauses.
    double resumeAt = 0;

    std::string Describe() const {
        return ownerKey ? "Routine of owner " + std::to_string(ownerKey) : std::string("Routine");
    }
};

RoutineRunner::RoutineRunner(Engine::Runtime& runtime) : _loop(runtime.loop()) {
    // Hooks belong to the main thread's loop.
    RequireMainThread("RoutineRunner");
    _routinesHook =
        _loop.AddHook(Engine::Phase::Routines, [this] { RunPass(WaitPhase::Routines); });
    _endOfFrameHook =
        _loop.AddHook(Engine::Phase::EndOfFrame, [this] { RunPass(WaitPhase::EndOfFrame); });
    _fixedHook = _loop.AddHook(
        Engine::Phase::FixedUpdate, [this] { RunPass(WaitPhase::FixedUpdate); }, kFixedUpdateOrder);
}

RoutineRunner::~RoutineRunner() {
    // From here on Start returns an empty handle, so destructors of dying frames cannot add
    // routines.
    _closing = true;
    _routinesHook.Reset();
    _endOfFrameHook.Reset();
    _fixedHook.Reset();
    // Moved out so that Stop or StopAll called from a dying frame finds empty lists instead of the
    // one being walked.
    auto order = std::move(_order);
    _order.clear();
    _slots.clear();
    _freeSlots.clear();
    for (auto& e : order)
        e->alive = false;
    // Frames die last: their destructors may still call Stop or Start.
    for (auto& e : order)
        Routine dead = std::move(e->routine);
}

RoutineRunner& RoutineRunner::Current() {
    return Engine::Runtime::Current().Service<RoutineRunner>();
}

void RoutineRunner::RequireMainThread(const char* what) const {
    if (!_loop.IsMainThread())
        throw std::logic_error(std::string("RoutineRunner::") + what +
                               ": routines run on the main thread only");
}

// The first step runs before this returns, so the handle may already be dead when the caller gets
// it. A refused routine is destroyed without having been stepped by the runner.
RoutineHandle RoutineRunner::Start(Routine routine, uint64_t ownerKey,
                                   std::function<bool()> ownerActive) {
    RequireMainThread("Start");
    if (_closing) return {};
    if (routine.done()) {
        Engine::Log::Warning(
            "RoutineRunner::Start: the routine is empty or finished; nothing started");
        return {};
    }
    if (ownerActive) {
        try {
            if (!ownerActive()) {
                Engine::Log::Warning(
                    "RoutineRunner::Start: the owner is not active; routine not started");
                return {};
            }
        } catch (...) {
            Engine::Log::Exception(
                std::current_exception(),
                "RoutineRunner::Start: the owner check threw; routine not started");
            return {};
        }
    }

    auto entry = std::make_shared<Entry>();
    entry->routine = std::move(routine);
    entry->ownerKey = ownerKey;
    entry->ownerActive = std::move(ownerActive);
    entry->generation = g_nextGeneration.fetch_add(1, std::memory_order_relaxed);
    if (_freeSlots.empty()) {
        entry->slot = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
    } else {
        entry->slot = _freeSlots.back();
        _freeSlots.pop_back();
    }
    // Registered before the first step, so a StopAll for this owner made from inside that step
    // reaches the routine.
    _slots[entry->slot] = Slot{entry->generation, entry};
    _order.push_back(entry);

    RoutineHandle handle{entry->slot, entry->generation};
    Resume(entry);
    return handle;
}

// The generation tells apart routines that used the same slot. If slot 3 held generation 10 and
// was reused for 11, the handle {3, 10} finds nothing. Generation 0 is never given out, as the
// counter starts at 1.
RoutineRunner::Entry* RoutineRunner::Find(RoutineHandle handle) const {
    if (handle.generation == 0 || handle.slot >= _slots.size()) return nullptr;
    const Slot& slot = _slots[handle.slot];
    if (slot.generation != handle.generation || !slot.entry || !slot.entry->alive) return nullptr;
    return slot.entry.get();
}

void RoutineRunner::Stop(RoutineHandle handle) {
    RequireMainThread("Stop");
    if (Find(handle)) Remove(_slots[handle.slot].entry);
}

void RoutineRunner::StopAll(uint64_t ownerKey) {
    RequireMainThread("StopAll");
    // Collected first because Remove edits `_order`. Routines that a dying frame starts for the
    // same owner are not in this list and keep running.
    std::vector<std::shared_ptr<Entry>> matching;
    for (const auto& e : _order)
        if (e->alive && e->ownerKey == ownerKey) matching.push_back(e);
    for (const auto& e : matching)
        Remove(e);
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    return Find(handle) != nullptr;
}

size_t RoutineRunner::Count() const {
    return _order.size();
}

// Takes the entry out of the slot table and the order list, then destroys its frame. With the
// frame last, its destructors can call the runner and see the lists already updated. A second call
// for the same entry does nothing.
void RoutineRunner::Remove(const std::shared_ptr<Entry>& entry) {
    // A copy: `entry` may refer into the lists changed below.
    std::shared_ptr<Entry> keep = entry;
    if (!keep->alive) return;
    keep->alive = false;
    if (keep->slot < _slots.size() && _slots[keep->slot].generation == keep->generation) {
        _slots[keep->slot] = Slot{};
        _freeSlots.push_back(keep->slot);
    }
    std::erase(_order, keep);
    // A routine in its own step is dropped by Resume once the step returns.
    if (!keep->stepping) Routine dead = std::move(keep->routine);
}

// Performs one step and settles what follows: log an exception, drop a finished or stopped
// routine, or arm the next wait. Exceptions end here, so one failing routine does not stop the
// pass for the others.
void RoutineRunner::Resume(const std::shared_ptr<Entry>& entry) {
    std::shared_ptr<Entry> keep = entry;
    keep->stepping = true;
    bool more = false;
    std::exception_ptr error;
    try {
        more = keep->routine.Step();
    } catch (...) {
        error = std::current_exception();
    }
    keep->stepping = false;
    if (error) Engine::Log::Exception(error, keep->Describe() + " threw and was stopped");
    // Stopped during its own step: Remove has already cleared the lists and left the frame for
    // this point, where it is no longer running.
    if (!keep->alive) {
        Routine dead = std::move(keep->routine);
        return;
    }
    if (error || !more) {
        Remove(keep);
        return;
    }
    Arm(*keep);
}

// Fixes the wait at the moment of pausing: WaitForSeconds{0.5} yielded at time 10.0 gives resumeAt
// 10.5.
void RoutineRunner::Arm(Entry& entry) {
    entry.pausedFrame = _loop.frameCount();
    // Reset on every pause, since the previous one may have belonged to another phase.
    entry.phase = WaitPhase::Routines;
    std::visit(Overloaded{
                   [&](const WaitForSeconds& w) {
                       entry.resumeAt =
                           _loop.time() + SanitizedSeconds(w.seconds, "WaitForSeconds");
                   },
                   [&](const WaitForSecondsRealtime& w) {
                       entry.resumeAt = _loop.realtimeSinceStartup() +
                                        SanitizedSeconds(w.seconds, "WaitForSecondsRealtime");
                   },
                   [&](const WaitForEndOfFrame&) {
                       entry.phase = WaitPhase::EndOfFrame;
                       // RunPass raises the counter before stepping anything. A routine pausing in
                       // pass 5 stores 5 and waits for pass 6; one pausing earlier in that frame
                       // stores 4 and is due in pass 5.
                       entry.pausedPass = _endOfFramePasses;
                   },
                   [&](const WaitForFixedUpdate&) {
                       entry.phase = WaitPhase::FixedUpdate;
                       entry.pausedPass = _fixedPasses;
                   },
                   [](const auto&) {},
               },
               entry.routine.pause());
}

bool RoutineRunner::IsDue(Entry& entry, WaitPhase phase) const {
    switch (phase) {
        case WaitPhase::EndOfFrame:
            return _endOfFramePasses > entry.pausedPass;
        case WaitPhase::FixedUpdate:
            return _fixedPasses > entry.pausedPass;
        case WaitPhase::Routines:
            break;
    }
    // Applies to every wait of this phase, so a zero wait, a completed task or a true predicate
    // still resumes no earlier than the next frame.
    if (_loop.frameCount() <= entry.pausedFrame) return false;
    return std::visit(
        Overloaded{
            [&](const WaitForSeconds&) { return _loop.time() + kTimeEpsilon >= entry.resumeAt; },
            [&](const WaitForSecondsRealtime&) {
                return _loop.realtimeSinceStartup() + kTimeEpsilon >= entry.resumeAt;
            },
            [](const WaitUntil& w) { return !w.predicate || w.predicate(); },
            [](const WaitWhile& w) { return !w.predicate || !w.predicate(); },
            [](const WaitForTask& w) { return w.IsCompleted(); },
            [](const auto&) { return true; },
        },
        entry.routine.pause());
}

// False means the entry has already been removed, whether the owner was inactive or its check
// threw, so the caller must not step it.
bool RoutineRunner::OwnerActive(const std::shared_ptr<Entry>& entry) {
    if (!entry->ownerActive) return true;
    try {
        if (entry->ownerActive()) return true;
    } catch (...) {
        Engine::Log::Exception(std::current_exception(),
                               entry->Describe() + ": its owner check threw; routine stopped");
    }
    Remove(entry);
    return false;
}

void RoutineRunner::RunPass(WaitPhase phase) {
    // Counted even when no routine exists, and before any step, because the pass comparison in
    // IsDue depends on it.
    if (phase == WaitPhase::EndOfFrame) ++_endOfFramePasses;
    if (phase == WaitPhase::FixedUpdate) ++_fixedPasses;
    if (_order.empty()) return;
    // A snapshot: routines started or stopped meanwhile do not disturb the pass.
    const auto snapshot = _order;
    for (const auto& e : snapshot) {
        // The snapshot can hold entries stopped earlier in this pass.
        if (!e->alive || e->stepping) continue;
        // Owners are checked every frame, whatever the routine waits for.
        if (e->phase != phase && phase != WaitPhase::Routines) continue;
        // In the Routines pass, entries waiting for another phase get this far only for the owner
        // check. A routine waiting for a physics step is thus removed with its owner even while no
        // physics step comes.
        if (!OwnerActive(e) || e->phase != phase) continue;
        bool due = false;
        try {
            due = IsDue(*e, phase);
        } catch (...) {
            Engine::Log::Exception(std::current_exception(),
                                   e->Describe() + ": its wait condition threw; routine stopped");
            Remove(e);
            continue;
        }
        if (due) Resume(e);
    }
}

namespace {

// Fails the task when the routine's frame goes away before it finished.
class StopGuard {
  public:
    explicit StopGuard(TaskCompletionSource<void> tcs) : _tcs(std::move(tcs)) {}
    // Also runs after a normal end, when the body has settled the task; it relies on
    // TrySetException leaving a completed task as it is.
    ~StopGuard() { _tcs.TrySetException(std::make_exception_ptr(RoutineStoppedError())); }
    StopGuard(const StopGuard&) = delete;
    StopGuard& operator=(const StopGuard&) = delete;

  private:
    TaskCompletionSource<void> _tcs;
};

// Wraps `inner` so its outcome goes to the task. An exception from `inner` is caught here and
// handed to the task, so Resume does not log it.
Routine CompleteWhenDone(Routine inner, TaskCompletionSource<void> tcs) {
    // The body is lazy, so this guard exists only after the first step; a wrapper destroyed before
    // that leaves the task open.
    StopGuard guard(tcs);
    std::exception_ptr error;
    try {
        co_yield std::move(inner);
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        tcs.TrySetException(error);
    else
        tcs.TrySetResult();
}

}  // namespace

// The task may already be completed on return, as Start runs the first step. An empty routine
// completes it successfully, because the wrapper around it is not empty itself.
Task<void> RoutineToTask(Routine routine, uint64_t ownerKey, std::function<bool()> ownerActive) {
    auto& runner = RoutineRunner::Current();
    TaskCompletionSource<void> tcs;
    Task<void> task = tcs.task();
    auto handle =
        runner.Start(CompleteWhenDone(std::move(routine), tcs), ownerKey, std::move(ownerActive));
    // Covers a refused start, such as an inactive owner: the wrapper was never stepped, so no
    // guard existed to fail the task.
    if (!task.IsCompleted() && !runner.IsRunning(handle))
        tcs.TrySetException(std::make_exception_ptr(RoutineStoppedError()));
    return task;
}

}  // namespace Async
