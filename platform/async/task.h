// Awaitable tasks. Task<T> is both the return type of eager coroutines (the
// body runs at once until its first suspension, so a task may already be
// complete when the call returns) and a copyable handle on a result that
// arrives later, possibly on another thread. TaskCompletionSource<T> completes
// a task by hand. Failures are stored as exceptions and rethrown to whoever
// reads the result; nothing escaping a task body ever terminates the process.
//
// Threads: completion, continuations and co_await are thread-safe. A
// continuation (and a co_await waiting on a task) runs on the thread that
// completes the task, or at once on the calling thread when the task is
// already complete.
//
// Lifetime: a suspended coroutine frame is owned by the task it waits on.
// When the last TaskCompletionSource of a pending task goes away (or a task
// body's frame is destroyed before it finished), the task faults with
// BrokenPromiseError, so its waiters resume with that error instead of
// leaking. A frame that holds the only source of the task it waits on is a
// cycle nothing can complete; avoid it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Async {

template <class T = void>
class Task;
template <class T = void>
class TaskCompletionSource;

// The error of a task that can never complete: its source was destroyed
// first.
class BrokenPromiseError : public std::runtime_error {
  public:
    BrokenPromiseError()
        : std::runtime_error("task abandoned: its source was destroyed before completing it") {}
};

namespace Detail {

// A move-only callable run at most once.
class Continuation {
  public:
    template <class F>
    explicit Continuation(F fn) : _impl(std::make_unique<Impl<F>>(std::move(fn))) {}
    Continuation(Continuation&&) noexcept = default;
    Continuation& operator=(Continuation&&) noexcept = default;

    void operator()() {
        auto impl = std::move(_impl);
        if (impl) impl->Run();
    }

  private:
    struct Base {
        virtual ~Base() = default;
        virtual void Run() = 0;
    };
    template <class F>
    struct Impl final : Base {
        explicit Impl(F f) : fn(std::move(f)) {}
        void Run() override { fn(); }
        F fn;
    };
    std::unique_ptr<Base> _impl;
};

// Resumes a suspended coroutine once. Dropped without running, it destroys
// the frame, so a frame that can never be resumed is still freed.
class ResumeOnce {
  public:
    explicit ResumeOnce(std::coroutine_handle<> h) : _handle(h) {}
    ResumeOnce(ResumeOnce&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    ResumeOnce& operator=(ResumeOnce&&) = delete;
    ~ResumeOnce() {
        if (_handle) _handle.destroy();
    }
    void operator()() { std::exchange(_handle, {}).resume(); }

  private:
    std::coroutine_handle<> _handle;
};

// Runs a continuation whose own failure must not stop the completing thread.
void RunContinuation(Continuation& continuation) noexcept;

enum class TaskStatus : int { Pending, Succeeded, Faulted };

// The untyped part of a task's shared state.
class TaskStateBase {
  public:
    virtual ~TaskStateBase() = default;

    TaskStatus status() const { return _status.load(std::memory_order_acquire); }
    bool IsCompleted() const { return status() != TaskStatus::Pending; }
    std::exception_ptr Error() const {
        return status() == TaskStatus::Faulted ? _error : std::exception_ptr{};
    }

    void Wait() const {
        if (IsCompleted()) return;
        std::unique_lock lock(_mutex);
        _completed.wait(lock, [this] { return IsCompleted(); });
    }

    // Runs `continuation` once the task completes; at once when it already has.
    void AddContinuation(Continuation continuation) {
        {
            std::lock_guard lock(_mutex);
            if (!IsCompleted()) {
                _continuations.push_back(std::move(continuation));
                return;
            }
        }
        RunContinuation(continuation);
    }

    // For co_await: false when the task completed meanwhile and `h` must go on.
    bool SuspendUntilComplete(std::coroutine_handle<> h) {
        std::lock_guard lock(_mutex);
        if (IsCompleted()) return false;
        _continuations.emplace_back(ResumeOnce(h));
        return true;
    }

    bool TrySetException(std::exception_ptr error) {
        if (!error) throw std::invalid_argument("Task: cannot fail a task with a null exception");
        return Complete([&] { _error = std::move(error); }, TaskStatus::Faulted);
    }

  protected:
    // Stores the outcome under the lock, then wakes waiters and runs the
    // continuations in the order they were added, outside the lock.
    template <class Store>
    bool Complete(Store&& store, TaskStatus outcome) {
        std::vector<Continuation> ready;
        {
            std::lock_guard lock(_mutex);
            if (IsCompleted()) return false;
            store();
            _status.store(outcome, std::memory_order_release);
            ready.swap(_continuations);
        }
        _completed.notify_all();
        for (auto& c : ready)
            RunContinuation(c);
        return true;
    }

  private:
    mutable std::mutex _mutex;
    mutable std::condition_variable _completed;
    std::atomic<TaskStatus> _status{TaskStatus::Pending};
    std::exception_ptr _error;
    std::vector<Continuation> _continuations;
};

template <class T>
class TaskState final : public TaskStateBase {
  public:
    template <class U>
    bool TrySetResult(U&& value) {
        return Complete([&] { _value.emplace(std::forward<U>(value)); }, TaskStatus::Succeeded);
    }
    // Only after success.
    const T& Value() const { return *_value; }

  private:
    std::optional<T> _value;
};

template <>
class TaskState<void> final : public TaskStateBase {
  public:
    bool TrySetResult() {
        return Complete([] {}, TaskStatus::Succeeded);
    }
    void Value() const {}
};

// Fails a pending task when its last source goes away.
template <class T>
class Producer {
  public:
    Producer() : state(std::make_shared<TaskState<T>>()) {}
    Producer(const Producer&) = delete;
    Producer& operator=(const Producer&) = delete;
    ~Producer() {
        if (!state->IsCompleted())
            state->TrySetException(std::make_exception_ptr(BrokenPromiseError()));
    }
    std::shared_ptr<TaskState<T>> state;
};

template <class T>
struct ResultRefOf {
    using type = const T&;
};
template <>
struct ResultRefOf<void> {
    using type = void;
};
template <class T>
using ResultRef = typename ResultRefOf<T>::type;

// What a Then callback returns: it takes the value, or nothing for void.
template <class T, class F>
struct ThenResultOf {
    using type = std::invoke_result_t<F&, const T&>;
};
template <class F>
struct ThenResultOf<void, F> {
    using type = std::invoke_result_t<F&>;
};

template <class T>
const std::shared_ptr<TaskState<T>>& StateOf(const Task<T>& task);

// Completes `tcs` with what `fn` returns, or with what it throws.
template <class R, class F>
void Fulfil(const TaskCompletionSource<R>& tcs, F&& fn) {
    try {
        if constexpr (std::is_void_v<R>) {
            fn();
            tcs.TrySetResult();
        } else {
            tcs.TrySetResult(fn());
        }
    } catch (...) {
        tcs.TrySetException(std::current_exception());
    }
}

template <class T>
class TaskPromiseBase {
  public:
    TaskPromiseBase() : _state(std::make_shared<TaskState<T>>()) {}
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
    // Destroyed before the body finished: nothing will complete the task now.
    ~TaskPromiseBase() {
        if (_state) _state->TrySetException(std::make_exception_ptr(BrokenPromiseError()));
    }

    Task<T> get_return_object();
    std::suspend_never initial_suspend() noexcept { return {}; }

    // The outcome is published after the frame is gone, so waiters never run
    // while this frame still holds its parameters.
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class Promise>
        void await_suspend(std::coroutine_handle<Promise> h) noexcept {
            Promise& p = h.promise();
            auto state = std::move(p._state);
            auto error = std::move(p._error);
            if constexpr (std::is_void_v<T>) {
                h.destroy();
                if (error)
                    state->TrySetException(std::move(error));
                else
                    state->TrySetResult();
            } else if (error || !p._value) {
                h.destroy();
                state->TrySetException(
                    error ? std::move(error)
                          : std::make_exception_ptr(std::logic_error("task ended without a value")));
            } else {
                T value = std::move(*p._value);
                h.destroy();
                state->TrySetResult(std::move(value));
            }
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() noexcept { _error = std::current_exception(); }

  protected:
    std::shared_ptr<TaskState<T>> _state;
    std::exception_ptr _error;
};

template <class T>
class TaskPromise final : public TaskPromiseBase<T> {
  public:
    template <class U = T>
    requires std::is_convertible_v<U&&, T>
    void return_value(U&& value) { _value.emplace(std::forward<U>(value)); }

  private:
    friend class TaskPromiseBase<T>;
    std::optional<T> _value;
};

template <>
class TaskPromise<void> final : public TaskPromiseBase<void> {
  public:
    void return_void() noexcept {}
};

template <class T>
class TaskAwaiter {
  public:
    explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) : _state(std::move(state)) {}
    bool await_ready() const noexcept { return _state->IsCompleted(); }
    bool await_suspend(std::coroutine_handle<> h) { return _state->SuspendUntilComplete(h); }
    std::conditional_t<std::is_void_v<T>, void, T> await_resume() const {
        if (auto error = _state->Error()) std::rethrow_exception(error);
        return _state->Value();
    }

  private:
    std::shared_ptr<TaskState<T>> _state;
};

}  // namespace Detail

template <class T>
class Task {
  public:
    using promise_type = Detail::TaskPromise<T>;
    using ValueType = T;

    // An empty task: tests false in valid(); waiting on it or reading it throws.
    Task() = default;

    bool valid() const { return _state != nullptr; }
    bool IsCompleted() const { return _state && _state->IsCompleted(); }
    bool IsFaulted() const { return _state && _state->status() == Detail::TaskStatus::Faulted; }
    bool IsSucceeded() const { return _state && _state->status() == Detail::TaskStatus::Succeeded; }

    // The value; rethrows the stored exception of a faulted task. A task that
    // has not completed throws std::logic_error. On a temporary task the value
    // is copied out, so it cannot dangle.
    Detail::ResultRef<T> Result() const& {
        const auto& s = Checked("Result");
        if (!s.IsCompleted())
            throw std::logic_error("Task::Result: the task has not completed yet");
        if (auto error = s.Error()) std::rethrow_exception(error);
        return s.Value();
    }
    std::conditional_t<std::is_void_v<T>, void, T> Result() && {
        return static_cast<const Task&>(*this).Result();
    }

    // The stored exception; null unless faulted.
    std::exception_ptr Error() const { return Checked("Error").Error(); }

    // Blocks the calling thread until the task completes. For tests and worker
    // threads: waiting on the main thread for work that needs the frame loop
    // (a routine, a main-thread post) never returns.
    void Wait() const { Checked("Wait").Wait(); }

    // Runs `fn(task)` once this task completes (at once when it has) and
    // returns a task of fn's result; fn throwing faults that task.
    template <class F>
    auto ContinueWith(F fn) const -> Task<std::invoke_result_t<F&, const Task<T>&>> {
        using R = std::invoke_result_t<F&, const Task<T>&>;
        Checked("ContinueWith");
        TaskCompletionSource<R> tcs;
        // Weak: the continuation lives in this task's own state.
        AddContinuation([weak = std::weak_ptr<Detail::TaskState<T>>(_state), fn = std::move(fn),
                         tcs]() mutable {
            Task self(weak.lock());
            Detail::Fulfil(tcs, [&]() -> R { return fn(self); });
        });
        return tcs.task();
    }

    // Runs `fn(value)` (`fn()` for Task<void>) once this task succeeds; a
    // fault skips fn and passes the same exception to the returned task.
    template <class F>
    auto Then(F fn) const {
        using R = typename Detail::ThenResultOf<T, F>::type;
        Checked("Then");
        TaskCompletionSource<R> tcs;
        AddContinuation([weak = std::weak_ptr<Detail::TaskState<T>>(_state), fn = std::move(fn),
                         tcs]() mutable {
            auto s = weak.lock();
            if (auto error = s->Error()) {
                tcs.TrySetException(error);
                return;
            }
            if constexpr (std::is_void_v<T>)
                Detail::Fulfil(tcs, [&]() -> R { return fn(); });
            else
                Detail::Fulfil(tcs, [&]() -> R { return fn(s->Value()); });
        });
        return tcs.task();
    }

    Detail::TaskAwaiter<T> operator co_await() const {
        return Detail::TaskAwaiter<T>(CheckedPtr("co_await"));
    }

    template <class U>
    requires(!std::is_void_v<T> && std::is_constructible_v<T, U&&>) static Task
        FromResult(U&& value) {
        auto state = std::make_shared<Detail::TaskState<T>>();
        state->TrySetResult(std::forward<U>(value));
        return Task(std::move(state));
    }

    static Task CompletedTask() requires std::is_void_v<T> {
        auto state = std::make_shared<Detail::TaskState<T>>();
        state->TrySetResult();
        return Task(std::move(state));
    }

    static Task FromException(std::exception_ptr error) {
        auto state = std::make_shared<Detail::TaskState<T>>();
        state->TrySetException(std::move(error));
        return Task(std::move(state));
    }

    // The untyped state, for waits that only need to know completion.
    std::shared_ptr<const Detail::TaskStateBase> untypedState() const { return _state; }

    friend bool operator==(const Task& a, const Task& b) { return a._state == b._state; }

  private:
    template <class>
    friend class TaskCompletionSource;
    friend class Detail::TaskPromiseBase<T>;
    friend const std::shared_ptr<Detail::TaskState<T>>& Detail::StateOf<T>(const Task<T>&);

    explicit Task(std::shared_ptr<Detail::TaskState<T>> state) : _state(std::move(state)) {}

    const Detail::TaskState<T>& Checked(const char* what) const { return *CheckedPtr(what); }
    const std::shared_ptr<Detail::TaskState<T>>& CheckedPtr(const char* what) const {
        if (!_state) throw std::logic_error(std::string("Task::") + what + ": the task is empty");
        return _state;
    }
    template <class F>
    void AddContinuation(F&& fn) const {
        _state->AddContinuation(Detail::Continuation(std::forward<F>(fn)));
    }

    std::shared_ptr<Detail::TaskState<T>> _state;
};

// Completes its task by hand. Copies share one task; when the last copy goes
// away with the task still pending, the task faults with BrokenPromiseError.
template <class T>
class TaskCompletionSource {
  public:
    TaskCompletionSource() : _producer(std::make_shared<Detail::Producer<T>>()) {}

    Task<T> task() const { return Task<T>(_producer->state); }

    // Set* throw std::logic_error when the task has already completed; TrySet*
    // answer false instead.
    template <class U>
    requires(!std::is_void_v<T> &&
             std::is_constructible_v<T, U&&>) void SetResult(U&& value) const {
        if (!TrySetResult(std::forward<U>(value))) ThrowCompleted();
    }
    void SetResult() const requires std::is_void_v<T> {
        if (!TrySetResult()) ThrowCompleted();
    }
    template <class U>
    requires(!std::is_void_v<T> &&
             std::is_constructible_v<T, U&&>) bool TrySetResult(U&& value) const {
        return _producer->state->TrySetResult(std::forward<U>(value));
    }
    bool TrySetResult() const requires std::is_void_v<T> {
        return _producer->state->TrySetResult();
    }
    void SetException(std::exception_ptr error) const {
        if (!TrySetException(std::move(error))) ThrowCompleted();
    }
    bool TrySetException(std::exception_ptr error) const {
        return _producer->state->TrySetException(std::move(error));
    }

  private:
    [[noreturn]] static void ThrowCompleted() {
        throw std::logic_error("TaskCompletionSource: the task has already completed");
    }
    std::shared_ptr<Detail::Producer<T>> _producer;
};

namespace Detail {

template <class T>
Task<T> TaskPromiseBase<T>::get_return_object() {
    return Task<T>(_state);
}

template <class T>
const std::shared_ptr<TaskState<T>>& StateOf(const Task<T>& task) {
    return task._state;
}

}  // namespace Detail

// Completes once every task has; with their results in order, or faulted with
// the exception of the first faulted task in the list. An empty list gives a
// completed task; an empty task in the list throws std::invalid_argument.
template <class T>
auto WhenAll(std::vector<Task<T>> tasks)
    -> Task<std::conditional_t<std::is_void_v<T>, void, std::vector<T>>> {
    using R = std::conditional_t<std::is_void_v<T>, void, std::vector<T>>;
    for (const auto& t : tasks)
        if (!t.valid()) throw std::invalid_argument("WhenAll: the list holds an empty task");

    struct Join {
        std::mutex mutex;
        size_t remaining = 0;
        std::vector<Task<T>> tasks;
        TaskCompletionSource<R> tcs;
    };
    auto join = std::make_shared<Join>();
    join->remaining = tasks.size();
    join->tasks = std::move(tasks);
    Task<R> result = join->tcs.task();
    if (join->tasks.empty()) {
        if constexpr (std::is_void_v<T>)
            join->tcs.TrySetResult();
        else
            join->tcs.TrySetResult(R{});
        return result;
    }
    auto finish = [](const std::shared_ptr<Join>& j) {
        for (const auto& t : j->tasks) {
            if (t.IsFaulted()) {
                j->tcs.TrySetException(t.Error());
                return;
            }
        }
        if constexpr (std::is_void_v<T>) {
            j->tcs.TrySetResult();
        } else {
            Detail::Fulfil(j->tcs, [&] {
                R values;
                values.reserve(j->tasks.size());
                for (const auto& t : j->tasks)
                    values.push_back(t.Result());
                return values;
            });
        }
    };
    // Copy the list: a continuation may run at once and finish the join.
    auto list = join->tasks;
    for (const auto& t : list) {
        Detail::StateOf(t)->AddContinuation(Detail::Continuation([join, finish] {
            bool last;
            {
                std::lock_guard lock(join->mutex);
                last = --join->remaining == 0;
            }
            if (last) finish(join);
        }));
    }
    return result;
}

}  // namespace Async
