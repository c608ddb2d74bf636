// SceneRegistry: scene builders by name, for the whole process. A builder is
// run when its scene loads and fills it with objects; they wake together once
// the builder returns.
#pragma once

#include <functional>

#include "platform/engine/fwd.h"
#include "platform/engine/named_registry.h"

namespace Engine {

class SceneRegistry : public NamedRegistry<std::function<void(Scene&)>, SceneRegistry> {};

}  // namespace Engine
