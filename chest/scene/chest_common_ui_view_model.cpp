/*
 * Turns calls from the chest screens into events on subjects. A request collects the islands that
 * still have rewards and asks the island manager for their previews; OnPreviews then picks the
 * select screen or the gem chest. The previews it stores are what OnChestSelect later indexes, so
 * a selection has an effect only after a non-empty reply.
 */
#include "chest/scene/chest_common_ui_view_model.h"

#include <algorithm>
#include <exception>

#include "core/island/island_manager.h"
#include "core/preferences/version_config.h"
#include "foundation/save_system/user_save_data.h"
#include "platform/engine/log.h"

namespace Mirelo::ChestScene {

namespace {
constexpr const char* kPrefix = "[ChestCommonUIViewModel] ";
}

ChestCommonUIViewModel::ChestCommonUIViewModel(DIContainer& container)
    : _lazyUserManager(container), _lazyIslandManager(container) {}

Rx::ReadOnlyReactiveProperty<UserManager::Record> ChestCommonUIViewModel::UserStatus() {
    return _lazyUserManager->UserStatus();
}

// Parts {3, 5} and diaries {5, 7} with 7 unsupported give {3, 5}: the second 5 is a duplicate and
// 7 is filtered out.
std::vector<int> ChestCommonUIViewModel::AvailableChestIslandIds(
    const SaveSystem::UserSaveData& record) {
    std::vector<int> ids;
    auto add = [&ids](int id) {
        if (!VersionConfig::supportedIslandIds.contains(id)) return;
        // A linear search rather than a set, because the ids must keep the order in which they
        // were added.
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    };
    for (int id : record.islandGidsWithBuildingPartsLeft)
        add(id);
    for (int id : record.islandGidsWithDiariesLeft)
        add(id);
    return ids;
}

void ChestCommonUIViewModel::RequestAvailableChestIslandPreviewData() {
    UserManager::Record record = UserStatus().Value();
    // Without a user record the request still goes out with no ids, so this case also ends in one
    // of the callbacks below.
    std::vector<int> ids = record ? AvailableChestIslandIds(*record) : std::vector<int>{};
    // A pending request must not keep the view model alive. This needs the object to be owned by a
    // shared_ptr; otherwise the weak pointer is empty and both callbacks would drop their events.
    std::weak_ptr<ChestCommonUIViewModel> weak = weak_from_this();
    compositeDisposable.Add(_lazyIslandManager->RequestAllIslandPreviewItemData(std::move(ids))
                                .Subscribe(
                                    [weak](const std::vector<IslandPreviewItemData>& previews) {
                                        if (auto self = weak.lock()) self->OnPreviews(previews);
                                    },
                                    [weak](const Rx::Error& error) {
                                        // Logged before the lock, so the failure is recorded even
                                        // when the view model is already gone.
                                        Engine::Log::Exception(
                                            error, std::string(kPrefix) +
                                                       "the chest islands could not be shown");
                                        if (auto self = weak.lock())
                                            self->_requestFailedEvent.OnNext(Rx::Unit{});
                                    }));
}

void ChestCommonUIViewModel::OnPreviews(const std::vector<IslandPreviewItemData>& previews) {
    if (previews.empty()) {
        _toChestGemEvent.OnNext(Rx::Unit{});
        return;
    }
    // Stored before the event goes out, so a subscriber that calls OnChestSelect straight from its
    // handler finds the new list.
    _islandPreviewItemData = previews;
    _toChestSelectEvent.OnNext(previews);
}

void ChestCommonUIViewModel::OnChestSelect(int selectIndex, RewardItems rewards) {
    // With three stored previews only 0 to 2 pass; before any are stored, every index is rejected.
    // The cast keeps the comparison signed.
    if (selectIndex < 0 || selectIndex >= static_cast<int>(_islandPreviewItemData.size())) return;
    _toChestRewardEvent.OnNext({_islandPreviewItemData[selectIndex], std::move(rewards)});
}

void ChestCommonUIViewModel::OnChestOpen(RewardItems rewards) {
    _toChestRewardResultEvent.OnNext(rewards);
}

void ChestCommonUIViewModel::OnClickDim() {
    _onClickDimEvent.OnNext(Rx::Unit{});
}

void ChestCommonUIViewModel::LaunchDismissEvent(ChestCommonLeaveReason reason) {
    _dismissEvent.OnNext(reason);
}

}  // namespace Mirelo::ChestScene
