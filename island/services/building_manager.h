// BuildingManager: the island service that upgrades buildings on the game
// server and announces upgrades and new skins to the island screen. Built
// once by the service container; every service it uses is taken on first
// use, so building it builds nothing else.
//
//   buildings.Upgrade(building).Subscribe(...);     // one level up, on the server
//   buildings.BuildingWillUpgrade().Subscribe(...); // (building, new level)
//
// Main thread: Upgrade reads the current island record; the two streams emit
// on the main thread.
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

    // Asks the server to raise the building by one level: the building state
    // of the next level (or, when that level has none, the highest saved
    // state) is upgraded. Throws SaveSystem::BuildingStateNotFoundError when
    // the record holds no state of the building, std::logic_error without a
    // building or an island record; nothing is sent then. The stream is cold:
    // each subscription sends once. Per answer, BuildingWillUpgrade emits
    // (building, the state's level), "building_build" is logged, then the
    // stream emits; server errors pass through unchanged and announce nothing.
    Rx::Observable<Rx::Unit> Upgrade(std::shared_ptr<Data::BuildingData> building);
    // Announces the skin on BuildingWillAddSkin at once.
    void AddSkin(std::shared_ptr<Data::BuildingData> building, int skinId);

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
