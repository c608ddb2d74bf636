#include "chest/chest_services.h"

#include <memory>

#include "chest/services/chest_manager.h"
#include "core/container/di_container.h"

namespace Mirelo::ChestScene {

void ChestServices::Register(DIContainer& container) {
    container.Register<ChestManager>(
        [&container] { return std::make_shared<ChestManager>(container); });
}

bool ChestServices::Provide() {
    return DIContainer::ProvideRegistration(DIContainer::ExternalService::ChestManager, &Register);
}

}  // namespace Mirelo::ChestScene
