// ChestManager: the chest scene's service that opens chests on the game
// server and turns the answers into rewards. Built once by the service
// container; the services it uses are taken on first use, so building it
// builds nothing else.
#pragma once

#include "core/container/lazy.h"

namespace Mirelo {
class IslandManager;
class SyncManager;
class UserManager;
namespace Utility {
class APIProvider;
}
namespace Events {
class EventStore;
}
}  // namespace Mirelo

namespace Mirelo::ChestScene {

class ChestManager {
  public:
    // Services come from `container` on first use; it must outlive this one.
    explicit ChestManager(DIContainer& container);
    ChestManager(const ChestManager&) = delete;
    ChestManager& operator=(const ChestManager&) = delete;

  private:
    Lazy<UserManager> _lazyUserManager;
    Lazy<IslandManager> _lazyIslandManager;
    Lazy<Utility::APIProvider> _lazyAPIProvider;
    Lazy<SyncManager> _lazySyncManager;
    Lazy<Events::EventStore> _lazyEventStore;
};

}  // namespace Mirelo::ChestScene
