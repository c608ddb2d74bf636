/*
 * Carries the outcome of one scene load or unload from the world to whoever waits for it. Copies
 * of an operation share one State; Complete or Fail records the outcome, and Finish then runs the
 * callbacks that OnCompleted stored. ToTask is built on OnCompleted, so tasks settle by the same
 * route.
 */
#include "platform/engine/scene_operation.h"

#include "platform/engine/log.h"
#include "platform/engine/scene.h"

namespace Engine {

SceneOperation::SceneOperation(SceneOperationKind kind, std::string sceneName)
    : _state(std::make_shared<State>()) {
    _state->kind = kind;
    _state->sceneName = std::move(sceneName);
}

void SceneOperation::OnCompleted(Callback callback) const {
    if (!callback) return;
    if (!_state->done) {
        _state->callbacks.push_back(std::move(callback));
        return;
    }
    try {
        callback(*this);
    } catch (...) {
        Log::Exception(std::current_exception(),
                       "Scene operation callback for '" + _state->sceneName + "'");
    }
}

Async::Task<void> SceneOperation::ToTask() const {
    Async::TaskCompletionSource<void> source;
    Async::Task<void> task = source.task();
    OnCompleted([source](const SceneOperation& op) {
        if (op.error())
            source.TrySetException(op.error());
        else
            source.TrySetResult();
    });
    return task;
}

void SceneOperation::Complete(Scene* scene) const {
    // The first outcome stands; a later Complete or Fail changes nothing.
    if (_state->done) return;
    _state->scene = Ref<Scene>(scene);
    Finish();
}

void SceneOperation::Fail(std::exception_ptr error) const {
    if (_state->done) return;
    _state->error = std::move(error);
    Finish();
}

void SceneOperation::Finish() const {
    // Set before the callbacks run, so one that calls OnCompleted again has its callback run at
    // once instead of stored in a list already drained.
    _state->done = true;
    std::vector<Callback> callbacks;
    callbacks.swap(_state->callbacks);
    for (auto& cb : callbacks) {
        try {
            cb(*this);
        } catch (...) {
            Log::Exception(std::current_exception(),
                           "Scene operation callback for '" + _state->sceneName + "'");
        }
    }
}

}  // namespace Engine
