// Runs routines on the frame loop, one runner per engine Runtime:
//   auto& runner = Async::RoutineRunner::Current();
//   auto handle = runner.Start(Blink(sprite), componentKey, isActiveInHierarchy);
//
// Start runs the first step at once. Later steps run when the pause allows:
//   NextFrame, WaitForSeconds, WaitForSecondsRealtime, WaitUntil, WaitWhile,
//   tasks      in Phase::Routines, from the next frame on
//   WaitForEndOfFrame   in Phase::EndOfFrame (of this frame when paused before it)
//   WaitForFixedUpdate  after the next physics step (Phase::FixedUpdate, late order)
// Routines resume in the order they were started.
//
// Owners: a routine may carry an owner key (StopAll stops every routine of a
// key) and an ownerActive predicate. The runner asks the predicate once per
// frame and before every resume; false removes the routine without a word.
//
// Failures: a routine that throws (or whose wait condition or owner predicate
// throws) is logged through Engine::Log::Exception and removed; the other
// routines and the frame go on.
//
// Dispatch: each pass iterates a snapshot, so Start and Stop from inside a
// routine are safe. A routine started during a pass is not resumed in that
// pass. A routine stopped during its own step finishes that step (up to its
// next pause) and is then dropped.
//
// Main thread only: Start, Stop and StopAll throw std::logic_error elsewhere.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/async/routine.h"
#include "platform/async/task.h"
#include "platform/engine/frame_loop.h"

namespace Engine {
class Runtime;
}

namespace Async {

// Names a started routine. Generations are never reused, so a handle to a
// finished or stopped routine (or one from another runner) stays dead.
struct RoutineHandle {
    uint32_t slot = 0;
    uint64_t generation = 0;
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

// The error of RoutineToTask's task when the routine is stopped (or never
// started) instead of running to its end.
class RoutineStoppedError : public std::runtime_error {
  public:
    RoutineStoppedError() : std::runtime_error("routine stopped before it finished") {}
};

class RoutineRunner {
  public:
    // Physics steps run their own hooks first; fixed-update waits resume after them.
    static constexpr int kFixedUpdateOrder = 1 << 20;

    // Throws std::logic_error off the main thread.
    explicit RoutineRunner(Engine::Runtime& runtime);
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // The runner of Engine::Runtime::Current().
    static RoutineRunner& Current();

    // Runs the first step before returning. An empty or finished routine, or
    // an owner that is not active, starts nothing (logged as a warning); the
    // returned handle is then dead, as it is when the first step finishes or
    // throws.
    RoutineHandle Start(Routine routine, uint64_t ownerKey = 0,
                        std::function<bool()> ownerActive = {});
    // A dead or stale handle does nothing.
    void Stop(RoutineHandle handle);
    // Stops every routine started with this owner key.
    void StopAll(uint64_t ownerKey);
    bool IsRunning(RoutineHandle handle) const;
    // Routines started and not yet finished or stopped.
    size_t Count() const;

  private:
    enum class WaitPhase { Routines, EndOfFrame, FixedUpdate };
    struct Entry;

    void RequireMainThread(const char* what) const;
    void RunPass(WaitPhase phase);
    void Resume(const std::shared_ptr<Entry>& entry);
    void Arm(Entry& entry);
    bool IsDue(Entry& entry, WaitPhase phase) const;
    bool OwnerActive(const std::shared_ptr<Entry>& entry);
    void Remove(const std::shared_ptr<Entry>& entry);
    Entry* Find(RoutineHandle handle) const;

    Engine::FrameLoop& _loop;
    struct Slot {
        uint64_t generation = 0;
        std::shared_ptr<Entry> entry;
    };
    std::vector<Slot> _slots;
    std::vector<uint32_t> _freeSlots;
    // Live entries in start order.
    std::vector<std::shared_ptr<Entry>> _order;
    uint64_t _endOfFramePasses = 0;
    uint64_t _fixedPasses = 0;
    bool _closing = false;
    Engine::FrameLoop::HookHandle _routinesHook, _endOfFrameHook, _fixedHook;
};

// Starts `routine` on the current runtime's runner. The task completes when
// the routine ends, faults with its exception when it throws (which is then
// not logged by the runner), and with RoutineStoppedError when it is stopped
// or could not start.
Task<void> RoutineToTask(Routine routine, uint64_t ownerKey = 0,
                         std::function<bool()> ownerActive = {});

}  // namespace Async
