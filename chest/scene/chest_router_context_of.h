// The chest scene's context behind a router's context; chest routers are
// made only for it.
#pragma once

#include <memory>
#include <stdexcept>

#include "chest/scene/chest_scene_router_context.h"
#include "ui/routing/i_router_context.h"

namespace Mirelo::ChestScene {

// std::invalid_argument when `context` is not the chest scene's.
inline std::shared_ptr<ChestSceneRouterContext> ChestContextOf(
    const std::shared_ptr<Tavrinex::Navigation::IRouterContext>& context) {
    auto chest = std::dynamic_pointer_cast<ChestSceneRouterContext>(context);
    if (!chest) throw std::invalid_argument("a chest router needs the chest scene's context");
    return chest;
}

}  // namespace Mirelo::ChestScene
