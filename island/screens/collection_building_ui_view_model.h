// CollectionBuildingUIViewModel: the logic of the building detail page. It
// holds the island's building tile records, the one shown (paged with
// wrap-around), and runs the build or upgrade action: parts are checked
// first, a level that costs gems asks the player to confirm, then the server
// is asked through BuildingManager. A refused or failed call changes nothing
// and tells the player through a host dialog. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "core/user/user_manager.h"
#include "host_link/api/api_provider.h"
#include "island/screens/collection_list_group_item_data.h"
#include "platform/rx/observable.h"
#include "platform/rx/reactive_property.h"
#include "ui/views/ui_share_image_view_model.h"

namespace Mirelo::IslandScene {

class CollectionBuildingUIViewModel : public Utility::UIDevelopmentShareViewModel {
  public:
    using UIDevelopmentShareViewModel::UIDevelopmentShareViewModel;

    // Null until Init and after ReleaseData.
    Rx::ReadOnlyReactiveProperty<BuildingItemRef> ShowingBuilding() const {
        return _showingBuilding.AsReadOnly();
    }
    Rx::ReadOnlyReactiveProperty<UserManager::Record> UserStatus();
    int CurrentIslandId() override;
    int currentIndex() const { return _currentIndex; }
    // The host's text of `key`; empty (logged) without localization.
    std::string Localized(const std::string& key);

    // Shows the first record of building `initBuildingId` (the first record
    // when none matches) and unlocks paging.
    void Init(std::vector<BuildingItemRef> buildingList, int initBuildingId);
    // Wrap around the list; nothing without one.
    void ShowPrevBuilding();
    void ShowNextBuilding();
    void SetBuilding(int index);

    // One build or upgrade action on the record shown now: true when the
    // page goes back to the island screen (an upgrade done, or the gem
    // price declined), false when it stays. Server errors reach the stream.
    Rx::Observable<bool> HandleUpgradeAction();
    // The action with its errors turned into the player's dialog and false.
    Rx::Observable<bool> RunUpgradeAction();
    // BuildingManager's upgrade of the shown building.
    Rx::Observable<Rx::Unit> UpgradeBuilding();
    // The dialog for a failed upgrade of `record`; one unit once closed (at
    // once for errors that have none).
    Rx::Observable<Rx::Unit> HandleUpgradeError(const Rx::Error& error,
                                                const BuildingItemRef& record);
    Rx::Observable<Rx::Unit> HandleUpgradeAPIError(
        const Utility::APIProvider::IllegalStatusCode& error, const BuildingItemRef& record);

    Rx::Observable<Rx::Unit> ShowOfflineModeDialog();
    Rx::Observable<Rx::Unit> ShowNotEnoughBuildingPartsDialog();
    Rx::Observable<Rx::Unit> ShowNotEnoughGemDialog();
    Rx::Observable<Rx::Unit> ShowStoryNotCompleteDialog();
    // True on the accepting button.
    Rx::Observable<bool> ShowConfirmUpgradeDialog(int requiredGemAmount);

    void ReleaseData();

    // Paging is locked while an upgrade action waits for its dialog or call.
    bool isOnShowConfirmUpgradeDialog = false;

  private:
    static bool IsAvailableBuildingPartsEnough(const CollectionListGroupBuildingItemData& record);
    Rx::Observable<Rx::Unit> ShowInfoDialog(const char* title, const char* content,
                                            const char* button, const char* image = nullptr);
    Rx::Observable<Rx::Unit> Upgrade(const BuildingItemRef& record);

    Rx::ReactiveProperty<BuildingItemRef> _showingBuilding{nullptr};
    std::vector<BuildingItemRef> _buildingList;
    bool _hasList = false;
    int _currentIndex = 0;
};

}  // namespace Mirelo::IslandScene
