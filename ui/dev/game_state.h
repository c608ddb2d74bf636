// GameState: a data asset of development scenes holding which content scene
// is shown and a scene-switch notification. Nothing in the module reads or
// raises them; scenes and tools may.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/rx/reactive_property.h"

namespace Mirelo {

class GameState {
  public:
    enum class Scene { Home = 0, Island = 1 };
    using Handler = std::function<void()>;
    // Names one added handler for its removal.
    using HandlerId = uint64_t;

    Rx::ReactiveProperty<Scene> scene{Scene::Home};

    // Any thread.
    HandlerId AddOnSwitchScene(Handler handler);
    void RemoveOnSwitchScene(HandlerId id);
    // Calls the handlers registered at this moment, in the order added; a
    // handler may add or remove handlers.
    void InvokeOnSwitchScene();

  private:
    std::mutex _mutex;
    std::vector<std::pair<HandlerId, Handler>> _onSwitchScene;
    HandlerId _nextId = 1;
};

}  // namespace Mirelo
