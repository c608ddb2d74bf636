// Step-wise routines: a Routine is a lazy coroutine whose body co_yields pause
// values. Step() runs it to its next pause; whoever steps it decides what the
// pause means (RoutineRunner waits frames, seconds, conditions or the end of
// the frame; a plain dispatcher treats every pause as one tick).
//
//   Async::Routine Blink(Sprite& s) {
//       s.Hide();
//       co_yield Async::WaitForSeconds{0.5};
//       s.Show();
//   }
//
// Pauses: NextFrame{} (or co_yield nullptr), WaitForSeconds{s} (scaled game
// time), WaitForSecondsRealtime{s}, WaitUntil{pred}, WaitWhile{pred},
// WaitForEndOfFrame{}, WaitForFixedUpdate{}, a Task (co_yield: wait until it
// completes; co_await: the same, then its value or its exception), and
// another Routine (nested: its first step runs in the same step, and this one
// goes on in the step where the nested one finishes; an exception of the
// nested routine is thrown at the co_yield).
//
// Main thread only; a Routine is not thread-safe.
#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/async/task.h"

namespace Async {

// One tick.
struct NextFrame {};
// Scaled game time: stands still at time scale 0.
struct WaitForSeconds {
    double seconds = 0;
};
// Real time of the frame loop's clock: runs at time scale 0 too.
struct WaitForSecondsRealtime {
    double seconds = 0;
};
// Resumes once the predicate answers true (asked once per frame). An empty
// predicate counts as true.
struct WaitUntil {
    std::function<bool()> predicate;
};
// Resumes once the predicate answers false. An empty predicate counts as false.
struct WaitWhile {
    std::function<bool()> predicate;
};
struct WaitForEndOfFrame {};
// Resumes after the next physics step; never at time scale 0.
struct WaitForFixedUpdate {};
// Resumes once the task has completed, whatever its outcome.
struct WaitForTask {
    std::shared_ptr<const Detail::TaskStateBase> task;
    bool IsCompleted() const { return !task || task->IsCompleted(); }
};

using Pause = std::variant<NextFrame, WaitForSeconds, WaitForSecondsRealtime, WaitUntil, WaitWhile,
                           WaitForEndOfFrame, WaitForFixedUpdate, WaitForTask>;

template <class T>
concept PauseValue = std::is_constructible_v<Pause, T>;

class Routine {
  public:
    class promise_type;
    using StepFunction = std::function<bool()>;

    // An empty routine: Step() answers false at once.
    Routine() = default;
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // A routine driven by a hand-written step: each Step() calls `step`, whose
    // answer is Step's (true: paused for one tick; false: finished). An empty
    // function makes an empty routine.
    static Routine FromStep(StepFunction step);

    // Runs to the next pause: true when paused (more steps follow), false when
    // finished. When the body throws, Step rethrows that exception and every
    // later Step answers false. While waiting on a task that has not
    // completed, Step stays paused without resuming the body. Calling Step
    // from inside the routine's own step throws std::logic_error.
    bool Step();

    // The current pause of the innermost running routine; NextFrame before the
    // first step, after the end and for step-function routines.
    const Pause& pause() const;

    // Finished, failed or empty.
    bool done() const;
    // Whether Step has been called at least once.
    bool started() const { return _started; }

  private:
    explicit Routine(std::coroutine_handle<promise_type> handle) : _handle(handle) {}
    void Finish();

    std::coroutine_handle<promise_type> _handle;
    StepFunction _step;
    bool _finished = false;
    bool _started = false;
    bool _stepping = false;
};

namespace Detail {

// co_await of a task inside a routine: paused until the task completes, then
// its value or its exception.
template <class T>
class RoutineTaskAwaiter {
  public:
    RoutineTaskAwaiter(Task<T> task, Pause& pause) : _task(std::move(task)), _pause(pause) {}
    bool await_ready() const noexcept { return _task.IsCompleted(); }
    void await_suspend(std::coroutine_handle<>) { _pause = WaitForTask{_task.untypedState()}; }
    std::conditional_t<std::is_void_v<T>, void, T> await_resume() const { return _task.Result(); }

  private:
    Task<T> _task;
    Pause& _pause;
};

// co_yield of a nested routine: resumes the parent with the nested
// routine's exception, if it threw.
struct NestedRoutineAwaiter {
    std::exception_ptr& error;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const {
        if (auto e = std::exchange(error, nullptr)) std::rethrow_exception(e);
    }
};

}  // namespace Detail

class Routine::promise_type {
  public:
    Routine get_return_object() {
        return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    // The Routine object frees the frame.
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { _error = std::current_exception(); }

    template <PauseValue P>
    std::suspend_always yield_value(P&& pause) {
        _pause = Pause(std::forward<P>(pause));
        return {};
    }
    std::suspend_always yield_value(std::nullptr_t) {
        _pause = NextFrame{};
        return {};
    }
    template <class T>
    std::suspend_always yield_value(const Task<T>& task) {
        if (!task.valid()) throw std::invalid_argument("Routine: co_yield of an empty task");
        _pause = WaitForTask{task.untypedState()};
        return {};
    }
    Detail::NestedRoutineAwaiter yield_value(Routine&& nested) {
        _nested = std::make_unique<Routine>(std::move(nested));
        return Detail::NestedRoutineAwaiter{_nestedError};
    }

    template <class T>
    Detail::RoutineTaskAwaiter<T> await_transform(Task<T> task) {
        if (!task.valid()) throw std::invalid_argument("Routine: co_await of an empty task");
        return Detail::RoutineTaskAwaiter<T>(std::move(task), _pause);
    }

  private:
    friend class Routine;
    Pause _pause;
    std::unique_ptr<Routine> _nested;
    std::exception_ptr _nestedError;
    std::exception_ptr _error;
};

}  // namespace Async
