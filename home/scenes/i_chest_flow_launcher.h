// IChestFlowLauncher: how the home screen opens the Chest scene over itself.
// The chest scene's router context and root router live in the chest
// folder, which registers its implementation in the service container; the
// home screen puts the context's visit on its own back-navigation stack and
// follows the root router's activation for its own life.
#pragma once

#include <memory>

#include "platform/rx/observable.h"
#include "platform/rx/unit.h"
#include "ui/routing/scene_router_context.h"

namespace Mirelo::HomeScene {

class IChestFlowLauncher {
  public:
    struct Flow {
        // The chest scene's router context.
        std::shared_ptr<Tavrinex::Navigation::SceneRouterContext> context;
        // The root router's activation; its leave reason is of no interest
        // to the home screen.
        Rx::Observable<Rx::Unit> activation;
    };

    virtual ~IChestFlowLauncher() = default;

    // A new context and its root router, which syncs the chest status when
    // `shouldSyncChestStatue`.
    virtual Flow CreateChestFlow(bool shouldSyncChestStatue) = 0;
};

}  // namespace Mirelo::HomeScene
