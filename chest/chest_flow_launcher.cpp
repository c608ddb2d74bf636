/*
 * Pairs a new Chest router context with the activation of a root router built on it, returning
 * both before anything is subscribed.
 */
#include "chest/chest_flow_launcher.h"

#include <memory>

#include "chest/scene/chest_common_router.h"
#include "chest/scene/chest_scene_router_context.h"
#include "ui/routing/router.h"

namespace Mirelo::ChestScene {

HomeScene::IChestFlowLauncher::Flow ChestFlowLauncher::CreateChestFlow(bool shouldSyncChestStatue) {
    auto context = std::make_shared<ChestSceneRouterContext>(_container);
    auto root = Tavrinex::Navigation::MakeRouter<ChestCommonRouter>(shouldSyncChestStatue, context);
    // The subscription keeps the router alive until its leave reason.
    Rx::Observable<Rx::Unit> activation =
        root->Activate().Select([](const ChestCommonRouter::LeaveReason&) { return Rx::Unit{}; });
    // The leave reason is dropped in the mapping, so the caller learns that the scene ended, not
    // why.
    return {context, activation};
}

}  // namespace Mirelo::ChestScene
