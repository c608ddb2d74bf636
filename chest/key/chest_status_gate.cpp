/*
 * Delays state changes with two worker threads and one mutex. Pass queues a callback; the pass
 * worker waits for statusMutex to be free and then posts the callback to the main thread. Hold
 * makes the hold worker keep statusMutex until a timer on the real-time scheduler lets go, which
 * stalls the passes behind it. The queue, counters and flags sit under a second mutex, and one
 * condition variable announces their changes to the workers and to WaitUntilSettled.
 */
#include "chest/key/chest_status_gate.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/engine/log.h"
#include "platform/rx/scheduler.h"

namespace Mirelo::ChestScene {

// The workers use a plain pointer to this state, which stays valid because the destructor joins
// them before the state can go. The timer callback may fire later, so it takes a weak pointer.
struct ChestStatusGate::State {
    // Shared by the two workers' steps alone.
    std::mutex statusMutex;

    // Guards the queue, counters and flags below. A thread may take it while owning statusMutex,
    // but must not wait for statusMutex while holding it.
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::function<void()>> passes;
    // Holds asked for whose worker does not own statusMutex yet.
    int holdsQueued = 0;
    bool holding = false;
    bool released = false;
    bool passRunning = false;
    bool stopping = false;
    std::thread passWorker;
    std::thread holdWorker;

    void RunPasses() {
        std::unique_lock guard(lock);
        while (true) {
            // A hold asked for before this pass goes first.
            changed.wait(guard,
                         [this] { return stopping || (!passes.empty() && holdsQueued == 0); });
            if (stopping) return;
            std::function<void()> apply = std::move(passes.front());
            passes.pop_front();
            passRunning = true;
            // Released before blocking on statusMutex, since the hold worker needs this lock to
            // see its release and free that mutex. Keeping it here would deadlock both workers.
            guard.unlock();
            { std::lock_guard wait(statusMutex); }
            guard.lock();
            if (stopping) return;
            try {
                // A failure to post is logged and the loop goes on; an exception leaving the
                // thread function would end the program.
                Rx::Scheduler::PostToMainThread(std::move(apply));
            } catch (...) {
                Engine::Log::Exception(std::current_exception(),
                                       "[ChestStatusGate] a sync state could not be applied");
            }
            // Marks the callback as posted, not as finished: it may still be waiting for the main
            // thread.
            passRunning = false;
            changed.notify_all();
        }
    }

    void RunHolds(const std::weak_ptr<State>& self) {
        std::unique_lock guard(lock);
        while (true) {
            changed.wait(guard, [this] { return stopping || holdsQueued > 0; });
            if (stopping) return;
            guard.unlock();
            std::unique_lock held(statusMutex);
            guard.lock();
            // Lowered after statusMutex is taken, so a pass that sees zero here finds the mutex
            // already held.
            --holdsQueued;
            holding = true;
            // Clears the flag left by the previous hold, which would otherwise end this one at
            // once.
            released = false;
            changed.notify_all();
            guard.unlock();
            bool timed = true;
            try {
                Rx::Scheduler::RealTime().Schedule(kHoldSeconds, [self] {
                    if (auto state = self.lock()) {
                        std::lock_guard g(state->lock);
                        state->released = true;
                        state->holding = false;
                        state->changed.notify_all();
                    }
                });
            } catch (...) {
                // No frame loop to time the hold: let go at once.
                timed = false;
            }
            guard.lock();
            if (!timed) released = true;
            changed.wait(guard, [this] { return stopping || released; });
            holding = false;
            held.unlock();
            changed.notify_all();
            if (stopping) return;
        }
    }
};

ChestStatusGate::ChestStatusGate() : _state(std::make_shared<State>()) {
    State* state = _state.get();
    state->passWorker = std::thread([state] { state->RunPasses(); });
    state->holdWorker =
        std::thread([state, self = std::weak_ptr<State>(_state)] { state->RunHolds(self); });
}

// Stopping wakes the hold worker, which frees statusMutex and so unblocks a pass worker waiting on
// it. That is why both joins can finish without waiting out the hold.
ChestStatusGate::~ChestStatusGate() {
    {
        std::lock_guard guard(_state->lock);
        _state->stopping = true;
        _state->passes.clear();
    }
    _state->changed.notify_all();
    _state->passWorker.join();
    _state->holdWorker.join();
}

void ChestStatusGate::Pass(std::function<void()> apply) {
    {
        std::lock_guard guard(_state->lock);
        _state->passes.push_back(std::move(apply));
    }
    _state->changed.notify_all();
}

// Returns at once. The count rises before the call ends, so a Pass made afterwards by the same
// caller waits behind this hold.
void ChestStatusGate::Hold() {
    {
        std::lock_guard guard(_state->lock);
        ++_state->holdsQueued;
    }
    _state->changed.notify_all();
}

// After Hold and then Pass, this returns true as soon as the hold owns the mutex, although the
// pass is still queued.
bool ChestStatusGate::WaitUntilSettled(std::chrono::milliseconds timeout) {
    std::unique_lock guard(_state->lock);
    return _state->changed.wait_for(guard, timeout, [this] {
        const State& s = *_state;
        if (s.holdsQueued > 0) return false;
        // While a hold lasts, passes wait on the clock, not on the workers.
        return s.holding || (s.passes.empty() && !s.passRunning);
    });
}

}  // namespace Mirelo::ChestScene
