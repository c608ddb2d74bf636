#include "foundation/threading/main_thread_dispatcher.h"

#include <utility>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/ref.h"
#include "platform/engine/runtime.h"
#include "platform/engine/world.h"

namespace Mirelo::Utility {

namespace {

// Runs at scope exit, also when the scope is left by an exception.
template <class F>
class AtExit {
  public:
    explicit AtExit(F f) : _f(std::move(f)) {}
    ~AtExit() { _f(); }
    AtExit(const AtExit&) = delete;
    AtExit& operator=(const AtExit&) = delete;

  private:
    F _f;
};

// The holder of the worker: one per runtime, so it never outlives the scene
// objects it points at. The first access from any thread creates it exactly
// once (Runtime::Service is thread-safe); the worker itself is made on the
// main thread only.
class WorkerHolder {
  public:
    explicit WorkerHolder(Engine::Runtime& runtime)
        : _loop(runtime.loop()), _todos(std::make_shared<MainThreadDispatcher::Todos>()) {}

    static WorkerHolder& Current() { return Engine::Runtime::Current().Service<WorkerHolder>(); }

    bool OnMainThread() const { return _loop.IsMainThread(); }
    std::thread::id mainThreadId() const { return _loop.mainThreadId(); }

    // The live worker, made when missing. On another thread the making is
    // handed to the main thread and the answer is null until it has run.
    MainThreadDispatcher::Worker* Acquire() {
        std::lock_guard lock(_mutex);
        if (auto* w = _worker.Get()) return OnMainThread() ? w : nullptr;
        if (!OnMainThread()) {
            if (!_creationPosted) {
                _creationPosted = true;
                _loop.Post([this] { Acquire(); });
            }
            return nullptr;
        }
        _creationPosted = false;
        auto& go = Engine::GameObject::Create("MainThreadDispatcher.Worker");
        Engine::Object::DontDestroyOnLoad(&go);
        auto& worker = go.AddComponent<MainThreadDispatcher::Worker>(_todos);
        _worker = &worker;
        return &worker;
    }

    void Enqueue(std::unique_ptr<MainThreadDispatcher::Job> job) {
        if (auto* w = Acquire()) {
            w->Enqueue(std::move(job));
            return;
        }
        // Off the main thread the component is not touched; the queue is shared.
        std::lock_guard lock(_todos->lock);
        _todos->jobs.push_back(std::move(job));
        _todos->count.fetch_add(1, std::memory_order_acq_rel);
    }

  private:
    Engine::FrameLoop& _loop;
    std::shared_ptr<MainThreadDispatcher::Todos> _todos;
    std::recursive_mutex _mutex;
    Engine::Ref<MainThreadDispatcher::Worker> _worker;
    bool _creationPosted = false;
};

}  // namespace

// ---- CancellationToken

MainThreadDispatcher::Job::CancellationToken::CancellationToken()
    : _state(std::make_shared<State>()) {}

void MainThreadDispatcher::Job::CancellationToken::Invalidate() const {
    _state->isValid.store(false, std::memory_order_seq_cst);
    std::optional<Async::TaskCompletionSource<void>> semaphore;
    {
        std::lock_guard lock(_state->mutex);
        semaphore = _state->semaphore;
    }
    if (semaphore) semaphore->TrySetResult();
}

Async::Task<void> MainThreadDispatcher::Job::CancellationToken::ToTask() const {
    std::optional<Async::TaskCompletionSource<void>> semaphore;
    Async::Task<void> task;
    {
        std::lock_guard lock(_state->mutex);
        if (!_state->semaphore) {
            _state->semaphore.emplace();
            _state->task = _state->semaphore->task();
        }
        semaphore = _state->semaphore;
        task = _state->task;
    }
    // Read after the semaphore is published: either this sees the token
    // invalid, or Invalidate sees the semaphore.
    if (!_state->isValid.load(std::memory_order_seq_cst)) semaphore->TrySetResult();
    return task;
}

MainThreadDispatcher::Job::CancellationToken
MainThreadDispatcher::Job::CancellationToken::Invalid() {
    CancellationToken token;
    token.Invalidate();
    return token;
}

// ---- Worker

MainThreadDispatcher::Worker::Worker(std::shared_ptr<Todos> todos)
    : _todos(std::move(todos)), _mainThreadID(std::this_thread::get_id()) {}

void MainThreadDispatcher::Worker::Awake() {
    Engine::Object::DontDestroyOnLoad(&gameObject());
}

void MainThreadDispatcher::Worker::Enqueue(std::unique_ptr<Job> job) {
    if (!job) return;
    std::lock_guard lock(_todos->lock);
    _todos->jobs.push_back(std::move(job));
    _todos->count.fetch_add(1, std::memory_order_acq_rel);
}

void MainThreadDispatcher::Worker::TryPeekTodos() {
    if (_todos->count.load(std::memory_order_acquire) == 0) return;
    std::lock_guard lock(_todos->lock);
    if (_todos->jobs.empty()) return;
    // Stable while the step posts: jobs are held by pointer and only this
    // advance removes the head.
    Job* head = _todos->jobs.front().get();
    if (head->routine.Step()) return;
    std::unique_ptr<Job> finished = std::move(_todos->jobs.front());
    _todos->jobs.pop_front();
    _todos->count.fetch_sub(1, std::memory_order_acq_rel);
    finished->token.Invalidate();
}

void MainThreadDispatcher::Worker::FixedUpdate() {
    // Set also when the step throws: that physics step did advance the queue,
    // so the frame must not add an advance of its own.
    AtExit mark([this] { _isExecuted = true; });
    TryPeekTodos();
}

void MainThreadDispatcher::Worker::Update() {
    AtExit clear([this] { _isExecuted = false; });
    if (!_isExecuted) TryPeekTodos();
}

// ---- MainThreadDispatcher

MainThreadDispatcher::Job::CancellationToken MainThreadDispatcher::Post(Async::Routine routine) {
    auto job = std::make_unique<Job>(std::move(routine));
    Job::CancellationToken token = job->token;
    WorkerHolder::Current().Enqueue(std::move(job));
    return token;
}

MainThreadDispatcher::Job::CancellationToken MainThreadDispatcher::Post(
    std::function<void()> action) {
    if (IsMainThread()) {
        if (action) action();
        return Job::CancellationToken::Invalid();
    }
    return Post(Async::Routine::FromStep([action = std::move(action), stepped = false]() mutable {
        if (stepped) return false;
        stepped = true;
        if (action) action();
        return true;
    }));
}

bool MainThreadDispatcher::IsMainThread() {
    WorkerHolder& holder = WorkerHolder::Current();
    if (auto* w = holder.Acquire()) return std::this_thread::get_id() == w->mainThreadID();
    // Not made yet (its making is queued): the worker is made on the loop's
    // main thread, so that is its id.
    return std::this_thread::get_id() == holder.mainThreadId();
}

MainThreadDispatcher::Worker* MainThreadDispatcher::worker() {
    return WorkerHolder::Current().Acquire();
}

}  // namespace Mirelo::Utility
