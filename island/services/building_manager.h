// BuildingManager: the island service that upgrades buildings on the game
// server and announces upgrades and new skins to the island screen. Built
// once by the service container; every service it uses is taken on first
// use, so building it builds nothing else.
#pragma once

#include <memory>
#include <utility>

#include "core/container/lazy.h"
#include "foundation/data/building_data.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"

namespace Mirelo {
class IslandManager;
class SyncManager;
namespace Utility {
class APIProvider;
}
namespace Events {
class EventStore;
}
}  // namespace Mirelo

namespace Mirelo::IslandScene {

class BuildingManager {
  public:
    // A building and its new level, or the skin id it takes.
    using BuildingChange = std::pair<std::shared_ptr<Data::BuildingData>, int>;

    // Services come from `container` on first use; it must outlive this one.
    explicit BuildingManager(DIContainer& container);
    BuildingManager(const BuildingManager&) = delete;
    BuildingManager& operator=(const BuildingManager&) = delete;

    Rx::Observable<BuildingChange> BuildingWillUpgrade() const { return _buildingWillUpgrade; }
    Rx::Observable<BuildingChange> BuildingWillAddSkin() const { return _buildingWillAddSkin; }

  private:
    Lazy<IslandManager> _lazyIslandManager;
    Lazy<Utility::APIProvider> _lazyAPIProvider;
    Lazy<SyncManager> _lazySyncManager;
    Lazy<Events::EventStore> _lazyEventStore;
    Rx::Subject<BuildingChange> _buildingWillUpgrade;
    Rx::Subject<BuildingChange> _buildingWillAddSkin;
};

}  // namespace Mirelo::IslandScene
