/*
 * Registers factories for the chest manager and the chest flow launcher, either in a container
 * given directly or, through Provide, in the process-wide one.
 */
#include "chest/chest_services.h"

#include <memory>

#include "chest/chest_flow_launcher.h"
#include "chest/services/chest_manager.h"
#include "core/container/di_container.h"

namespace Mirelo::ChestScene {

void ChestServices::Register(DIContainer& container) {
    // Both factories capture the container by reference, so it must outlive them.
    container.Register<ChestManager>(
        [&container] { return std::make_shared<ChestManager>(container); });
    container.Register<HomeScene::IChestFlowLauncher>(
        [&container] { return std::make_shared<ChestFlowLauncher>(&container); });
}

bool ChestServices::Provide() {
    return DIContainer::ProvideRegistration(DIContainer::ExternalService::ChestManager, &Register);
}

}  // namespace Mirelo::ChestScene
