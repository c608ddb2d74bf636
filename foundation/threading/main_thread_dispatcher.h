// MainThreadDispatcher: runs step-wise routines on the main thread strictly
// one after another. Any thread may post; the posted routines wait in one
// first-in, first-out queue and only the head is advanced, one step per tick:
// once per physics step, or once per frame when no physics step ran in that
// frame (so a frame with k >= 1 physics steps advances k times, a frame
// without one, at time scale 0 for instance, once). A routine with n pauses
// takes n + 1 advances; the next routine's first step runs at the following
// advance, never in the same one. Pause values are ignored: every pause is one
// tick.
//
//   MainThreadDispatcher::Post([]() -> Async::Routine {
//       co_yield Async::NextFrame{};
//       SendRequest();
//   }());
//
// The work is done by the component MainThreadDispatcher::Worker on a scene
// object named "MainThreadDispatcher.Worker" that survives every scene load
// and unload. The holder of the worker and its queue is state of the current
// Engine::Runtime, so a new runtime starts with a fresh, empty dispatcher, and
// a worker whose object has been destroyed is made again, on the main thread,
// at the next use (the jobs still queued are kept). Scene objects are made on
// the main thread only: a first use from another thread queues its job at once
// and has the worker made at the main thread's next queue drain.
//
// A step that throws leaves the tick (the engine logs it) and its job stays at
// the head; a failed routine reports itself finished at its next step, which
// removes it. Every call here throws Engine::NoRuntimeError when no runtime
// exists.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/async/routine.h"
#include "platform/async/task.h"
#include "platform/engine/component.h"

namespace Mirelo::Utility {

class MainThreadDispatcher {
  public:
    MainThreadDispatcher() = delete;

    // One queued routine and the token its poster holds.
    class Job {
      public:
        // The poster's handle on a job: it only reports. Invalidating a token
        // by hand neither stops nor removes its job. Copies share one state.
        class CancellationToken {
          public:
            // A fresh, valid token.
            CancellationToken();

            // True on creation, false once the job has finished. Any thread.
            bool isValid() const { return _state->isValid.load(std::memory_order_acquire); }
            void SetIsValid(bool value) { _state->isValid.store(value, std::memory_order_release); }
            // Clears isValid and completes the task of ToTask if one was made.
            void Invalidate() const;
            // The first call makes a task that completes once the token has been
            // invalidated (already complete when the token is invalid now);
            // every later call returns the same task. Any thread.
            Async::Task<void> ToTask() const;

            // A new token, already invalidated.
            static CancellationToken Invalid();

            friend bool operator==(const CancellationToken& a, const CancellationToken& b) {
                return a._state == b._state;
            }

          private:
            struct State {
                std::atomic<bool> isValid{true};
                std::mutex mutex;
                std::optional<Async::TaskCompletionSource<void>> semaphore;
                Async::Task<void> task;
            };
            std::shared_ptr<State> _state;
        };

        explicit Job(Async::Routine routine) : routine(std::move(routine)) {}

        bool IsValid() const { return token.isValid(); }

        Async::Routine routine;
        CancellationToken token;
    };

    // The queue the worker advances, shared by the worker and the holder so
    // that jobs survive a worker being made again. `lock` is re-entrant: a
    // step may post new jobs while it holds it.
    struct Todos {
        std::recursive_mutex lock;
        std::deque<std::unique_ptr<Job>> jobs;
        // Read without the lock by the empty test of the advance.
        std::atomic<size_t> count{0};
    };

    class Worker final : public Engine::Component {
      public:
        explicit Worker(std::shared_ptr<Todos> todos);

        // Appends under the queue's lock. Any thread.
        void Enqueue(std::unique_ptr<Job> job);
        // The advance: steps the head job once under the queue's lock and
        // removes it (invalidating its token) when it has finished. Main thread.
        void TryPeekTodos();

        // Marks the object to survive every scene load and unload.
        void Awake() override;
        // Advances, then notes that a physics step did.
        void FixedUpdate() override;
        // Advances unless a physics step did since the last frame.
        void Update() override;

        // The thread that made the worker.
        std::thread::id mainThreadID() const { return _mainThreadID; }
        bool isExecuted() const { return _isExecuted; }
        size_t todoCount() const { return _todos->count.load(std::memory_order_acquire); }

      private:
        std::shared_ptr<Todos> _todos;
        std::thread::id _mainThreadID;
        bool _isExecuted = false;
    };

    // Queues the routine (never runs anything at once, also on the main
    // thread) and returns its job's fresh token.
    static Job::CancellationToken Post(Async::Routine routine);
    // On the main thread: runs the action at once and returns an invalid
    // token; an exception of the action reaches the caller. Elsewhere: posts
    // a routine that runs the action at its first advance and finishes at its
    // second. An empty action counts as one that does nothing.
    static Job::CancellationToken Post(std::function<void()> action);
    // Whether the calling thread is the worker's main thread. Makes the worker
    // on first use like Post.
    static bool IsMainThread();

    // The current runtime's worker, made when missing; null off the main
    // thread while none is alive. For tests and diagnostics.
    static Worker* worker();
};

}  // namespace Mirelo::Utility
