// SceneOperation: the progress of one asynchronous scene load or unload. It
// is a cheap copyable handle to shared state; every copy sees the same
// completion. Operations complete on the main thread at the start of a later
// frame, never inside the call that made them. Main thread only.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/task.h"
#include "platform/engine/fwd.h"
#include "platform/engine/ref.h"

namespace Engine {

// The error of a scene operation that failed (an unregistered name, a scene
// not loaded, a builder that threw).
class SceneLoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class SceneOperationKind { Load, Unload };

class SceneOperation {
  public:
    using Callback = std::function<void(const SceneOperation&)>;

    SceneOperation(SceneOperationKind kind, std::string sceneName);

    SceneOperationKind kind() const { return _state->kind; }
    const std::string& sceneName() const { return _state->sceneName; }
    bool isDone() const { return _state->done; }
    bool succeeded() const { return _state->done && !_state->error; }
    // Null unless the operation failed.
    std::exception_ptr error() const { return _state->error; }
    // The loaded scene after a successful load (null once it is unloaded).
    Scene* scene() const { return _state->scene.Get(); }

    // Runs once the operation completes, at once when it already has. A
    // callback that throws is logged; the others still run.
    void OnCompleted(Callback callback) const;
    // A task that completes with the operation, faulted with its error.
    Async::Task<void> ToTask() const;

  private:
    friend class World;
    void Complete(Scene* scene) const;
    void Fail(std::exception_ptr error) const;

    struct State {
        SceneOperationKind kind;
        std::string sceneName;
        bool done = false;
        std::exception_ptr error;
        Ref<Scene> scene;
        std::vector<Callback> callbacks;
    };
    void Finish() const;

    std::shared_ptr<State> _state;
};

}  // namespace Engine
