// Makes the engine's asynchronous scene operations awaitable:
//   co_await ExtensionMethods::GetAwaiter(world.LoadSceneAsync("Home"));
#pragma once

#include "platform/async/task.h"
#include "platform/engine/scene_operation.h"

namespace Mirelo::Utility {

class ExtensionMethods {
  public:
    // Completes when the operation completes; a failed operation fails it
    // with the operation's error.
    static Async::Task<> GetAwaiter(const Engine::SceneOperation& operation) {
        return operation.ToTask();
    }
};

}  // namespace Mirelo::Utility
