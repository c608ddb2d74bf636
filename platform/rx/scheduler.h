// Schedulers: where timed stream work runs and which clock it waits on.
//
//   Scheduler::MainThread()                 scaled game time (the default of
//                                           every time operator): stands still
//                                           at time scale 0, so also while the
//                                           app is in the background
//   Scheduler::MainThreadIgnoreTimeScale()  unscaled frame time
//   Scheduler::RealTime()                   the frame loop's clock
//
// All three run their work on the main thread, from the frame loop: the timer
// queue is state of the current Engine::Runtime, and at the Routines phase of
// each frame every timer whose due time is at or before its clock's current
// time fires, in due order (per clock: scaled, then unscaled, then real; ties
// in the order scheduled). A timer scheduled while timers fire waits for the
// next frame, so a zero delay means "next pass", never "now". Tests drive
// everything with a ManualClock and loop.Frame(dt).
//
// Scheduling is safe from any thread: off the main thread, due times are
// taken from the frame times recorded at the start of the current (or last)
// frame.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/engine/frame_loop.h"
#include "platform/rx/disposable.h"

namespace Engine {
class Runtime;
}

namespace Rx {

enum class TimeKind { Scaled, Unscaled, Real };

namespace Detail {
class SchedulerCore;
}

class Scheduler {
  public:
    static constexpr Scheduler MainThread() { return Scheduler(TimeKind::Scaled); }
    static constexpr Scheduler MainThreadIgnoreTimeScale() { return Scheduler(TimeKind::Unscaled); }
    static constexpr Scheduler RealTime() { return Scheduler(TimeKind::Real); }

    constexpr TimeKind kind() const { return _kind; }

    // Seconds on this scheduler's clock. Throws Engine::NoRuntimeError when no
    // runtime exists.
    double Now() const;
    // Runs `action` on the main thread once `seconds` have passed on this
    // clock. Negative or NaN delays count as 0 (NaN is logged), an infinite
    // delay never fires. Disposing the handle cancels the timer. Throws
    // Engine::NoRuntimeError when no runtime exists.
    Disposable Schedule(double seconds, std::function<void()> action) const;
    // Runs `action` at the next drain of the main-thread queue; never at once,
    // also on the main thread. Throws Engine::NoRuntimeError when no runtime exists.
    static Disposable PostToMainThread(std::function<void()> action);

    friend constexpr bool operator==(Scheduler a, Scheduler b) { return a._kind == b._kind; }

  private:
    constexpr explicit Scheduler(TimeKind kind) : _kind(kind) {}
    TimeKind _kind;
};

namespace Detail {

// The timer queue and main-thread hop of one runtime. Shared so that pending
// work can outlive a stream that scheduled it; after the runtime has gone,
// scheduling and posting do nothing.
class SchedulerCore : public std::enable_shared_from_this<SchedulerCore> {
  public:
    explicit SchedulerCore(Engine::FrameLoop& loop);
    ~SchedulerCore();

    double Now(TimeKind kind) const;
    Disposable Schedule(TimeKind kind, double seconds, std::function<void()> action);
    // False (and nothing queued) once the runtime has gone.
    bool Post(std::function<void()> action);
    // Pending timers of all clocks; for tests.
    size_t PendingTimers() const;
    bool OnMainThread() const { return _loop->IsMainThread(); }
    // False once the runtime has gone.
    bool Alive() const;

    // Called from the owning service.
    void Start();
    void Shutdown();

  private:
    struct Entry {
        TimeKind kind;
        double due;  // relative delay while `relative` is set
        uint64_t seq;
        bool relative = false;
        std::atomic<bool> cancelled{false};
        std::function<void()> action;
    };
    using Key = std::pair<double, uint64_t>;
    class TimerHandle;

    void InstallHooks();
    void RecordTimes();
    void FireDue();
    void Cancel(const std::shared_ptr<Entry>& entry);
    void InsertLocked(std::shared_ptr<Entry> entry);

    Engine::FrameLoop* _loop;
    mutable std::mutex _mutex;
    bool _dead = false;
    std::atomic<bool> _timesValid{false};
    std::atomic<double> _scaledNow{0};
    std::atomic<double> _unscaledNow{0};
    uint64_t _nextSeq = 1;
    std::map<Key, std::shared_ptr<Entry>> _timers[3];
    std::vector<std::shared_ptr<Entry>> _relative;
    Engine::FrameLoop::HookHandle _frameStartHook;
    Engine::FrameLoop::HookHandle _fireHook;
};

// The scheduler state of one Engine::Runtime.
class SchedulerService {
  public:
    explicit SchedulerService(Engine::Runtime& runtime);
    ~SchedulerService();
    SchedulerService(const SchedulerService&) = delete;
    SchedulerService& operator=(const SchedulerService&) = delete;
    const std::shared_ptr<SchedulerCore>& core() const { return _core; }

  private:
    std::shared_ptr<SchedulerCore> _core;
};

// The current runtime's scheduler core. Throws Engine::NoRuntimeError.
std::shared_ptr<SchedulerCore> CurrentSchedulerCore();

}  // namespace Detail
}  // namespace Rx
