// SceneRegistry: scene builders by name, for the whole process. A builder is
// run when its scene loads and fills it with objects; they wake together once
// the builder returns.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/fwd.h"

namespace Engine {

class SceneRegistry {
  public:
    using Builder = std::function<void(Scene&)>;

    // Registering a name again replaces its builder. Any thread.
    static void Register(std::string name, Builder builder);
    static bool Unregister(std::string_view name);
    static bool IsRegistered(std::string_view name);
    // An empty function when none is registered.
    static Builder Find(std::string_view name);
    static std::vector<std::string> Names();
};

}  // namespace Engine
