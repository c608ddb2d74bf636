/*
 * Keeps timers in one ordered map per clock, keyed by due time and then by sequence number, and
 * lets a frame-loop hook take out the due ones and call their actions. Scheduler is a thin front
 * that looks up the current runtime's core on each call. Timers made before the hooks exist wait
 * in a separate list and move to the maps once the frame times are known. One mutex guards the
 * maps, that list and the dead flag, and timer actions run with it released, so they may schedule
 * or cancel timers themselves.
 */
#include "platform/rx/scheduler.h"

#include <cmath>
#include <limits>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace Rx {

namespace {
// Frame times are sums of frame lengths; a timer of 1 s after ten 0.1 s frames
// must not wait an extra frame for rounding.
constexpr double kDueEpsilon = 1e-9;
// The due-time hook runs early in the Routines phase, before step-wise routines.
constexpr int kFireOrder = -10;
// The time record runs before anything else in the frame.
constexpr int kRecordOrder = -1000;

// Infinity passes through for Schedule to drop. NaN must not, since it compares false with
// everything and would break the ordering of the timer maps.
double NormalizeDelay(double seconds) {
    if (std::isnan(seconds)) {
        Engine::Log::Warning("Rx: a NaN delay was treated as 0");
        return 0;
    }
    return seconds < 0 ? 0 : seconds;
}
}  // namespace

double Scheduler::Now() const {
    return Detail::CurrentSchedulerCore()->Now(_kind);
}

Disposable Scheduler::Schedule(double seconds, std::function<void()> action) const {
    return Detail::CurrentSchedulerCore()->Schedule(_kind, seconds, std::move(action));
}

// Disposing only sets a flag: the queued closure, with what the action captured, stays in the
// queue until it is drained. After shutdown Post refuses the closure, yet a handle is still
// returned.
Disposable Scheduler::PostToMainThread(std::function<void()> action) {
    auto core = Detail::CurrentSchedulerCore();
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    core->Post([cancelled, action = std::move(action)] {
        if (!cancelled->load(std::memory_order_acquire)) action();
    });
    return Disposable::Create([cancelled] { cancelled->store(true, std::memory_order_release); });
}

namespace Detail {

// Both references are weak, so a handle kept for long holds neither the action nor the core alive.
class SchedulerCore::TimerHandle final : public IDisposable {
  public:
    TimerHandle(std::weak_ptr<SchedulerCore> core, std::weak_ptr<Entry> entry)
        : _core(std::move(core)), _entry(std::move(entry)) {}
    void Dispose() override {
        if (_disposed.exchange(true, std::memory_order_acq_rel)) return;
        auto entry = _entry.lock();
        if (!entry) return;
        // The flag goes up before Cancel because FireDue may already have moved the entry out of
        // its map. Cancel then finds nothing, and the flag alone keeps the action from running.
        entry->cancelled.store(true, std::memory_order_release);
        if (auto core = _core.lock()) core->Cancel(entry);
    }
    bool IsDisposed() const override { return _disposed.load(std::memory_order_acquire); }

  private:
    std::atomic<bool> _disposed{false};
    std::weak_ptr<SchedulerCore> _core;
    std::weak_ptr<Entry> _entry;
};

SchedulerCore::SchedulerCore(Engine::FrameLoop& loop) : _loop(&loop) {}

SchedulerCore::~SchedulerCore() = default;

void SchedulerCore::Start() {
    if (_loop->IsMainThread()) {
        InstallHooks();
        return;
    }
    // Hooks may only be added on the main thread; until then timers made here
    // wait with relative delays.
    std::weak_ptr<SchedulerCore> weak = weak_from_this();
    _loop->Post([weak] {
        if (auto core = weak.lock()) core->InstallHooks();
    });
}

void SchedulerCore::InstallHooks() {
    std::lock_guard lock(_mutex);
    if (_dead) return;
    _frameStartHook = _loop->AddHook(
        Engine::Phase::FrameStart, [this] { RecordTimes(); }, kRecordOrder);
    _fireHook = _loop->AddHook(
        Engine::Phase::Routines, [this] { FireDue(); }, kFireOrder);
    _scaledNow.store(_loop->time(), std::memory_order_release);
    _unscaledNow.store(_loop->unscaledTime(), std::memory_order_release);
    _timesValid.store(true, std::memory_order_release);
    for (auto& entry : _relative) {
        // The delay counts from this moment, not from the Schedule call: a delay of 1.5 with the
        // loop's time at 4 becomes due at 5.5.
        entry->due += entry->kind == TimeKind::Scaled ? _loop->time() : _loop->unscaledTime();
        entry->relative = false;
        _timers[static_cast<int>(entry->kind)].emplace(Key{entry->due, entry->seq}, entry);
    }
    _relative.clear();
}

void SchedulerCore::RecordTimes() {
    _scaledNow.store(_loop->time(), std::memory_order_release);
    _unscaledNow.store(_loop->unscaledTime(), std::memory_order_release);
}

// Must not take the mutex: InsertLocked and FireDue call this while holding it, and it is not
// recursive.
double SchedulerCore::Now(TimeKind kind) const {
    switch (kind) {
        case TimeKind::Scaled:
            return _scaledNow.load(std::memory_order_acquire);
        case TimeKind::Unscaled:
            return _unscaledNow.load(std::memory_order_acquire);
        case TimeKind::Real:
            return _loop->realtimeSinceStartup();
    }
    return 0;
}

// The caller holds the mutex, so no entry can join the relative list after InstallHooks has
// emptied it. Real-time timers never wait there, as their clock needs no recorded frame time.
void SchedulerCore::InsertLocked(std::shared_ptr<Entry> entry) {
    if (entry->kind != TimeKind::Real && !_timesValid.load(std::memory_order_acquire)) {
        entry->relative = true;
        _relative.push_back(std::move(entry));
        return;
    }
    entry->due += Now(entry->kind);
    _timers[static_cast<int>(entry->kind)].emplace(Key{entry->due, entry->seq}, std::move(entry));
}

Disposable SchedulerCore::Schedule(TimeKind kind, double seconds, std::function<void()> action) {
    seconds = NormalizeDelay(seconds);
    if (std::isinf(seconds) || !action) return Disposable();
    auto entry = std::make_shared<Entry>();
    entry->kind = kind;
    entry->due = seconds;
    entry->action = std::move(action);
    {
        std::lock_guard lock(_mutex);
        if (_dead) return Disposable();
        entry->seq = _nextSeq++;
        InsertLocked(entry);
    }
    return Disposable(std::make_shared<TimerHandle>(weak_from_this(), entry));
}

void SchedulerCore::Cancel(const std::shared_ptr<Entry>& entry) {
    std::shared_ptr<Entry> removed;
    {
        std::lock_guard lock(_mutex);
        if (entry->relative) {
            std::erase(_relative, entry);
            return;
        }
        auto& map = _timers[static_cast<int>(entry->kind)];
        auto it = map.find(Key{entry->due, entry->seq});
        if (it == map.end()) return;
        removed = std::move(it->second);
        map.erase(it);
    }
    // The action (and whatever it holds) is released outside the lock.
}

void SchedulerCore::FireDue() {
    std::vector<std::shared_ptr<Entry>> due;
    {
        std::lock_guard lock(_mutex);
        if (_dead) return;
        RecordTimes();
        for (int k = 0; k < 3; ++k) {
            double now = Now(static_cast<TimeKind>(k)) + kDueEpsilon;
            auto& map = _timers[k];
            // The largest sequence number makes the bound include every timer due exactly at that
            // time. Ten steps of 0.1 add up to just under 1, and the added 1e-9 lifts that past a
            // due time of 1.
            auto end = map.upper_bound(Key{now, std::numeric_limits<uint64_t>::max()});
            for (auto it = map.begin(); it != end; ++it)
                due.push_back(std::move(it->second));
            map.erase(map.begin(), end);
        }
    }
    for (auto& entry : due) {
        // An action earlier in this batch, or another thread, may have disposed this timer after
        // it left the map.
        if (entry->cancelled.load(std::memory_order_acquire)) continue;
        try {
            entry->action();
        } catch (...) {
            Engine::Log::Exception(std::current_exception(), "Rx timer");
        }
        // Frees the captured state now instead of holding it until the whole batch has run.
        entry->action = nullptr;
    }
}

// Queues under the lock, so Shutdown cannot mark the core dead between the check and the use of
// the loop pointer.
bool SchedulerCore::Post(std::function<void()> action) {
    std::lock_guard lock(_mutex);
    if (_dead) return false;
    _loop->Post(std::move(action));
    return true;
}

bool SchedulerCore::Alive() const {
    std::lock_guard lock(_mutex);
    return !_dead;
}

size_t SchedulerCore::PendingTimers() const {
    std::lock_guard lock(_mutex);
    return _timers[0].size() + _timers[1].size() + _timers[2].size() + _relative.size();
}

void SchedulerCore::Shutdown() {
    std::map<Key, std::shared_ptr<Entry>> timers[3];
    std::vector<std::shared_ptr<Entry>> relative;
    Engine::FrameLoop::HookHandle a, b;
    {
        std::lock_guard lock(_mutex);
        _dead = true;
        for (int k = 0; k < 3; ++k)
            timers[k].swap(_timers[k]);
        relative.swap(_relative);
        a = std::move(_frameStartHook);
        b = std::move(_fireHook);
    }
    // Timer actions hold stream state; they go after the lock is released.
}

SchedulerService::SchedulerService(Engine::Runtime& runtime)
    : _core(std::make_shared<SchedulerCore>(runtime.loop())) {
    _core->Start();
}

// Streams and handles may still share the core after this, so it is marked dead here instead of
// relying on its destructor.
SchedulerService::~SchedulerService() {
    _core->Shutdown();
}

std::shared_ptr<SchedulerCore> CurrentSchedulerCore() {
    return Engine::Runtime::Current().Service<SchedulerService>().core();
}

}  // namespace Detail
}  // namespace Rx
