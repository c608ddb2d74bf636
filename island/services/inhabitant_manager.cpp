#include "island/services/inhabitant_manager.h"

#include "core/island/island_manager.h"
#include "host_link/api/api_provider.h"

namespace Mirelo::IslandScene {

InhabitantManager::InhabitantManager(DIContainer& container)
    : _lazyIslandManager(container), _lazyAPIProvider(container) {}

}  // namespace Mirelo::IslandScene
