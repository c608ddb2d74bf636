// ChestCommonUIViewModel: the view model of the chest scene's backdrop and
// the hub of the chest flow. Screens and the root router talk through its
// subjects: after the key screen's open it decides between the island select
// (islands with building parts or diary pages left) and the gem chest, and
// it passes each screen's rewards on to the next screen. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "chest/services/i_reward_item_data.h"
#include "core/container/lazy.h"
#include "core/island/island_preview_item_data.h"
#include "core/user/user_manager.h"
#include "platform/rx/observable.h"
#include "platform/rx/reactive_property.h"
#include "platform/rx/subject.h"
#include "platform/rx/unit.h"
#include "ui/views/navigation_ui_view_model.h"

namespace Mirelo {
class DIContainer;
class IslandManager;
namespace SaveSystem {
class UserSaveData;
}
}  // namespace Mirelo

namespace Mirelo::ChestScene {

// Why the chest scene ended (ChestCommonRouter::LeaveReason).
enum class ChestCommonLeaveReason {
    OnClickDim = 0,
    OnRewardResultEnd = 1,
    Error = 2,
};

class ChestCommonUIViewModel : public Tavrinex::Navigation::UIViewModel,
                               public std::enable_shared_from_this<ChestCommonUIViewModel> {
  public:
    using RewardPair = std::pair<IslandPreviewItemData, RewardItems>;

    explicit ChestCommonUIViewModel(DIContainer& container);

    Rx::Observable<std::vector<IslandPreviewItemData>> toChestSelectEvent() const {
        return _toChestSelectEvent;
    }
    Rx::Observable<Rx::Unit> toChestGemEvent() const { return _toChestGemEvent; }
    Rx::Observable<RewardPair> toChestRewardEvent() const { return _toChestRewardEvent; }
    Rx::Observable<RewardItems> toChestRewardResultEvent() const {
        return _toChestRewardResultEvent;
    }
    Rx::Observable<Rx::Unit> OnClickDimEvent() const { return _onClickDimEvent; }
    Rx::Observable<ChestCommonLeaveReason> DismissEvent() const { return _dismissEvent; }
    // The island previews could not be made; nothing can be offered.
    Rx::Observable<Rx::Unit> RequestFailedEvent() const { return _requestFailedEvent; }

    Rx::ReadOnlyReactiveProperty<UserManager::Record> UserStatus();

    // Islands with parts left (stored order), then those with diary pages
    // left not already taken, supported ones only.
    static std::vector<int> AvailableChestIslandIds(const SaveSystem::UserSaveData& record);

    // The select screen when any island has rewards left, else the gem chest.
    void RequestAvailableChestIslandPreviewData();
    // Reveals the offered island at `selectIndex`; an index outside the
    // offered islands is ignored.
    void OnChestSelect(int selectIndex, RewardItems rewards);
    void OnChestOpen(RewardItems rewards);
    void OnClickDim();
    void LaunchDismissEvent(ChestCommonLeaveReason reason);

    const std::vector<IslandPreviewItemData>& islandPreviewItemData() const {
        return _islandPreviewItemData;
    }

  private:
    void OnPreviews(const std::vector<IslandPreviewItemData>& previews);

    Lazy<UserManager> _lazyUserManager;
    Lazy<IslandManager> _lazyIslandManager;
    Rx::Subject<std::vector<IslandPreviewItemData>> _toChestSelectEvent;
    Rx::Subject<Rx::Unit> _toChestGemEvent;
    Rx::Subject<RewardPair> _toChestRewardEvent;
    Rx::Subject<RewardItems> _toChestRewardResultEvent;
    Rx::Subject<Rx::Unit> _onClickDimEvent;
    Rx::Subject<ChestCommonLeaveReason> _dismissEvent;
    Rx::Subject<Rx::Unit> _requestFailedEvent;
    std::vector<IslandPreviewItemData> _islandPreviewItemData;
};

}  // namespace Mirelo::ChestScene
