// ChestManager: the chest scene's service that opens chests on the game
// server and turns the answers into rewards. Built once by the service
// container; the services it uses are taken on first use, so building it
// builds nothing else.
//
// Two openings:
//   OpenChest(islandId)  an island chest: building parts and diary pages of
//                        that island, and perhaps gems. The island is also
//                        marked as the user's current island (not waited for).
//   OpenGemChest()       the gem chest: gems only.
// Each returns a hot stream, a plain subject: subscribe at once. It emits one
// value on the main thread and completes, or fails with the server's error
// (the APIProvider::APIError family) or the island record's not-found error.
// A new opening of the same kind completes the previous one's stream without
// a value and drops its pending answer.
//
// Each opening logs "chest_open" and one "reward_get" per reward on the event
// bus, tied together by one chest id. The key count, energy and chest timer
// of the answer are not read here: they reach the user record through the
// user re-sync the calling screen runs afterwards.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "chest/services/gem_reward_item_data.h"
#include "chest/services/i_reward_item_data.h"
#include "core/container/lazy.h"
#include "host_link/api/endpoints.h"
#include "platform/rx/observable.h"
#include "platform/rx/serial_disposable.h"
#include "platform/rx/subject.h"

namespace Mirelo {
class IslandManager;
class SyncManager;
class UserManager;
class ZtAtlas;
namespace SaveSystem {
class IslandSaveData;
}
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
    // The settings of the mark-as-current request of an island opening.
    static constexpr double MARK_ISLAND_AS_CURRENT_TIMEOUT = 5.0;

    // Services come from `container` on first use; it must outlive this one.
    explicit ChestManager(DIContainer& container);
    ~ChestManager();
    ChestManager(const ChestManager&) = delete;
    ChestManager& operator=(const ChestManager&) = delete;

    // Parts first (answer order), then pages (answer order), then one gem
    // record when the answer has gems.
    Rx::Observable<RewardItems> OpenChest(int islandId);
    // Always a present record, also for 0 gems.
    Rx::Observable<std::optional<GemRewardItemData>> OpenGemChest();
    // Lets go of the island sheet taken for the last island chest: the sheet
    // handle of that island is released and the sheet dropped. Nothing
    // happens when no island chest has answered since the last release.
    void ReleaseRewardData();

    // The UI sheet of the island of the last island chest; null after
    // ReleaseRewardData.
    const std::shared_ptr<ZtAtlas>& atlas() const { return _atlas; }

    // The analytics events of an opening; `uuid` is the chest id.
    void LogChestOpenEvent(int uuid, int islandId);
    void LogRewardGetEvent(int uuid, const std::string& rewardName, int amount);

    // The id that ties an opening's events: the user id and the Unix time in
    // seconds, each folded to 32 bits (low half XOR high half), mixed into
    // `seed` with combine(a, b) = (rotl(a, 5) + a) XOR b. The process draws
    // one random seed, so ids compare only within one run.
    static int32_t ChestId(uint32_t seed, int64_t userId, int64_t nowInSeconds);
    static uint32_t ProcessSeed();

  private:
    using OpenChestAnswer = Utility::Endpoints::OpenChestEndpoint::ResponseBody;
    using IslandResult = Rx::Subject<RewardItems>;
    using GemResult = Rx::Subject<std::optional<GemRewardItemData>>;

    int32_t NextChestId();
    RewardItems BuildRewards(int islandId, const OpenChestAnswer& answer,
                             const SaveSystem::IslandSaveData& record,
                             std::shared_ptr<ZtAtlas> atlas);

    Lazy<UserManager> _lazyUserManager;
    Lazy<IslandManager> _lazyIslandManager;
    Lazy<Utility::APIProvider> _lazyAPIProvider;
    Lazy<SyncManager> _lazySyncManager;
    Lazy<Events::EventStore> _lazyEventStore;

    std::shared_ptr<ZtAtlas> _atlas;
    // The island whose sheet _atlas is; set while _atlas is held.
    std::optional<int> _atlasIslandId;
    std::shared_ptr<IslandResult> _islandChestResult;
    std::shared_ptr<GemResult> _gemChestResult;
    Rx::SerialDisposable _openChestDisposable;
    Rx::SerialDisposable _openGemChestDisposable;
    Rx::SerialDisposable _markIslandAsCurrentDisposable;
};

}  // namespace Mirelo::ChestScene
