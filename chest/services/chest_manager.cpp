#include "chest/services/chest_manager.h"

#include "core/island/island_manager.h"
#include "core/sync/sync_manager.h"
#include "core/user/user_manager.h"
#include "foundation/events/event_store.h"
#include "host_link/api/api_provider.h"

namespace Mirelo::ChestScene {

ChestManager::ChestManager(DIContainer& container)
    : _lazyUserManager(container),
      _lazyIslandManager(container),
      _lazyAPIProvider(container),
      _lazySyncManager(container),
      _lazyEventStore(container) {}

}  // namespace Mirelo::ChestScene
