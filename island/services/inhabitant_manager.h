// InhabitantManager: the island service for the inhabitants of the current
// island: which of them the new-resident pop-up still has to introduce, and
// marking one as seen on the server and in the island's record. Built once by
// the service container; the services it uses are taken on first use, so
// building it builds nothing else.
//
// Main thread: the operations read the current island and its record.
#pragma once

#include <memory>
#include <vector>

#include "core/container/lazy.h"
#include "foundation/data/inhabitant_data.h"
#include "foundation/save_system/island_save_data.h"
#include "platform/rx/observable.h"

namespace Mirelo {
class IslandManager;
namespace Utility {
class APIProvider;
}
}  // namespace Mirelo

namespace Mirelo::IslandScene {

class InhabitantManager {
  public:
    // Attempts of the mark-as-seen request in all, on any error.
    static constexpr int kMarkAsSeenAttempts = 3;

    // Services come from `container` on first use; it must outlive this one.
    explicit InhabitantManager(DIContainer& container);
    InhabitantManager(const InhabitantManager&) = delete;
    InhabitantManager& operator=(const InhabitantManager&) = delete;

    // The current island's inhabitants, in content order, that the record
    // shows as unlocked and not yet viewed and that want the new-resident
    // pop-up; empty without a loaded island or a record.
    std::vector<std::shared_ptr<Data::InhabitantData>> CheckNewInhabitants(
        const SaveSystem::IslandSaveData* saveData);

    // Tells the server (up to kMarkAsSeenAttempts attempts), then marks the
    // inhabitant as viewed locally, also when every attempt failed (logged).
    // Emits one unit once the record is stored. The island is the one current
    // at the call, even when another is current by the time the answer comes.
    Rx::Observable<Rx::Unit> MarkInhabitantAsSeen(std::shared_ptr<Data::InhabitantData> inhabitant);
    // The local half: the current island's record with the inhabitant added
    // to its viewed ones, stored (and published) through IslandManager.
    Rx::Observable<Rx::Unit> MarkInhabitantAsSeenLocally(
        std::shared_ptr<Data::InhabitantData> inhabitant);

  private:
    // Adds the id to the viewed inhabitants of that island's record: the
    // current one while it still is that island, else the saved one.
    Rx::Observable<Rx::Unit> MarkLocally(int islandId, int inhabitantId);

    Lazy<IslandManager> _lazyIslandManager;
    Lazy<Utility::APIProvider> _lazyAPIProvider;
};

}  // namespace Mirelo::IslandScene
