// ChestFlowLauncher: opens the Chest scene for the home screen: a fresh
// router context for the "Chest" scene and its root router, whose activation
// the home screen follows. Registered in the container under the home
// screen's IChestFlowLauncher.
#pragma once

#include "home/scenes/i_chest_flow_launcher.h"

namespace Mirelo {
class DIContainer;
}

namespace Mirelo::ChestScene {

class ChestFlowLauncher : public HomeScene::IChestFlowLauncher {
  public:
    // Routers take their services from `container` (the process-wide one
    // when null).
    explicit ChestFlowLauncher(DIContainer* container = nullptr) : _container(container) {}

    Flow CreateChestFlow(bool shouldSyncChestStatue) override;

  private:
    DIContainer* _container;
};

}  // namespace Mirelo::ChestScene
