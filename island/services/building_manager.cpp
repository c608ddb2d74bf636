#include "island/services/building_manager.h"

#include "core/island/island_manager.h"
#include "core/sync/sync_manager.h"
#include "foundation/events/event_store.h"
#include "host_link/api/api_provider.h"

namespace Mirelo::IslandScene {

BuildingManager::BuildingManager(DIContainer& container)
    : _lazyIslandManager(container),
      _lazyAPIProvider(container),
      _lazySyncManager(container),
      _lazyEventStore(container) {}

}  // namespace Mirelo::IslandScene
