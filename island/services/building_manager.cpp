/*
 * Turns an upgrade into one server request for the building's next state and announces it once the
 * server has answered. Upgrade reads the island record when called, not when subscribed, so level,
 * island id and target state are fixed from then on. AddSkin sends nothing and only emits.
 */
#include "island/services/building_manager.h"

#include <stdexcept>

#include "core/island/island_manager.h"
#include "core/sync/sync_manager.h"
#include "foundation/events/analytics_event_extension.h"
#include "foundation/events/event_store.h"
#include "host_link/api/api_provider.h"
#include "host_link/api/endpoints.h"

namespace Mirelo::IslandScene {

BuildingManager::BuildingManager(DIContainer& container)
    : _lazyIslandManager(container),
      _lazyAPIProvider(container),
      _lazySyncManager(container),
      _lazyEventStore(container) {}

Rx::Observable<Rx::Unit> BuildingManager::Upgrade(std::shared_ptr<Data::BuildingData> building) {
    if (!building) throw std::logic_error("[BuildingManager :] Upgrade without a building");
    IslandManager::Record record = _lazyIslandManager->IslandStatus().Value();
    if (!record) throw std::logic_error("[BuildingManager :] Upgrade without an island record");

    const SaveSystem::BuildingProgress progress = record->GetBuildingProgress(building->id);
    // A building at level 0 asks for level 1. When the fallback state is returned, its level can
    // differ from this request, so the announcement uses `state.level`.
    const SaveSystem::BuildingState state =
        record->GetBuildingState(building->id, progress.level + 1);

    const int islandId = record->islandId;
    // Taken before the request, while level 0 still means not yet built.
    const bool isNew = progress.level == 0;
    Events::EventStore* events = _lazyEventStore.Value();
    // The callback captures this observer and copied values instead of `this`, so handling the
    // answer does not go through the manager.
    Rx::Observer<BuildingChange> willUpgrade = _buildingWillUpgrade.AsObserver();
    const BuildingChange change{building, state.level};
    return _lazyAPIProvider->Request(Utility::Endpoints::UpgradeBuildingEndpoint(state.gid))
        .ObserveOnMainThread()
        .Select([willUpgrade, change, islandId, isNew, events](const auto&) {
            willUpgrade.OnNext(change);
            Events::AnalyticsEventExtension::Log("building_build",
                                                 {{"island_id", islandId},
                                                  {"building_id", change.first->id},
                                                  {"type", isNew ? "new" : "upgrade"}},
                                                 events);
            return Rx::unit;
        });
}

void BuildingManager::AddSkin(std::shared_ptr<Data::BuildingData> building, int skinId) {
    _buildingWillAddSkin.OnNext({std::move(building), skinId});
}

}  // namespace Mirelo::IslandScene
