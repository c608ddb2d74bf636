/*
 * Keeps the list of buildings behind the detail page and carries out build and upgrade actions.
 * Init and the paging methods move an index and publish the building found there, which the view
 * observes. RunUpgradeAction is the entry point for a tap: it runs HandleUpgradeAction, which
 * checks parts and gem price, asks where needed and calls BuildingManager, and it turns failures
 * into dialogs. A shared flag, `isOnShowConfirmUpgradeDialog`, blocks paging in the meantime.
 * ReleaseData empties the model until the next Init.
 */
#include "island/screens/collection_building_ui_view_model.h"

#include <string>

#include "core/container/di_container.h"
#include "core/startup/i_localization_manager.h"
#include "host_link/dialogs/dialog_manager.h"
#include "island/services/building_manager.h"
#include "platform/engine/log.h"
#include "ui/text/api_error_info_dialog.h"
#include "ui/text/localization_manager.h"

namespace Mirelo::IslandScene {

namespace {

constexpr const char* kPrefix = "[CollectionBuildingUIViewModel :] ";

}  // namespace

Rx::ReadOnlyReactiveProperty<UserManager::Record> CollectionBuildingUIViewModel::UserStatus() {
    return container().GetObject<UserManager>()->UserStatus();
}

int CollectionBuildingUIViewModel::CurrentIslandId() {
    return container().GetObject<UserManager>()->CurrentIslandId();
}

// Never lets a failed lookup reach the page: an exception is logged with its key, and the caller
// gets an empty string, as it does when there is no localization manager.
std::string CollectionBuildingUIViewModel::Localized(const std::string& key) {
    try {
        if (ILocalizationManager* localization = _lazyLocalizationManager.Value())
            return localization->GetLocalizedString(key);
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "text " + key);
    }
    return {};
}

void CollectionBuildingUIViewModel::Init(std::vector<BuildingItemRef> buildingList,
                                         int initBuildingId) {
    _buildingList = std::move(buildingList);
    _hasList = true;
    _currentIndex = 0;
    // Looks for the first entry with the wanted id and skips null entries. If none matches, the
    // index stays 0 and the first building is shown.
    for (size_t i = 0; i < _buildingList.size(); ++i)
        if (_buildingList[i] && _buildingList[i]->building &&
            _buildingList[i]->building->id == initBuildingId) {
            _currentIndex = static_cast<int>(i);
            break;
        }
    // A lock left over from an earlier showing would otherwise keep dropping the paging events.
    isOnShowConfirmUpgradeDialog = false;
    SetBuilding(_currentIndex);
}

void CollectionBuildingUIViewModel::ShowPrevBuilding() {
    if (!_hasList || _buildingList.empty()) return;
    const int count = static_cast<int>(_buildingList.size());
    // Wraps around: with 4 buildings, index 0 goes to 3. With a single building the index stays 0
    // and the same record is set again.
    _currentIndex = _currentIndex <= 0 ? count - 1 : _currentIndex - 1;
    SetBuilding(_currentIndex);
}

void CollectionBuildingUIViewModel::ShowNextBuilding() {
    if (!_hasList || _buildingList.empty()) return;
    const int count = static_cast<int>(_buildingList.size());
    // The mirror case: with 4 buildings, index 3 goes back to 0.
    _currentIndex = _currentIndex >= count - 1 ? 0 : _currentIndex + 1;
    SetBuilding(_currentIndex);
}

void CollectionBuildingUIViewModel::SetBuilding(int index) {
    // The negative test has to come first, since the cast would turn -1 into a huge unsigned
    // number. For an empty list even index 0 is refused, and the published value stays as it was.
    if (index < 0 || static_cast<size_t>(index) >= _buildingList.size()) return;
    _showingBuilding.SetValue(_buildingList[static_cast<size_t>(index)]);
}

bool CollectionBuildingUIViewModel::IsAvailableBuildingPartsEnough(
    const CollectionListGroupBuildingItemData& record) {
    return record.progress.availablePartsAmount >= record.requiredBuildingPartsAmount();
}

// The result tells the view where to go: true returns to the island, false stays on the page. The
// record is read once at the start, so the checks, the dialog and the upgrade all concern the same
// building.
Rx::Observable<bool> CollectionBuildingUIViewModel::HandleUpgradeAction() {
    auto self = Engine::Ref<CollectionBuildingUIViewModel>(this);
    const BuildingItemRef record = _showingBuilding.Value();
    auto unlock = [self] {
        if (auto* model = self.Get()) model->isOnShowConfirmUpgradeDialog = false;
    };
    // A building without any saved state cannot be built yet.
    if (!record || !record->building || !record->state) return Rx::Return(false);

    // Set before any dialog or request begins. The branches that do not ask for gems release it
    // through `unlock`, both when their stream ends and when it is cancelled.
    isOnShowConfirmUpgradeDialog = true;
    if (!IsAvailableBuildingPartsEnough(*record))
        return ShowNotEnoughBuildingPartsDialog()
            .Select([](const Rx::Unit&) { return false; })
            .DoOnTerminate(unlock)
            .DoOnCancel(unlock);

    const int gems = record->requiredGemAmount();
    // No gem price means no question: the upgrade starts straight away.
    if (gems <= 0)
        return Upgrade(record)
            .Select([](const Rx::Unit&) { return true; })
            .DoOnTerminate(unlock)
            .DoOnCancel(unlock);

    return ShowConfirmUpgradeDialog(gems).SelectMany(
        [self, record, unlock](bool confirmed) -> Rx::Observable<bool> {
            // The lock goes as soon as the question is answered, so paging is possible while the
            // upgrade runs. That cannot change what is built, because the captured record is
            // passed on and not the building on show.
            unlock();
            auto* model = self.Get();
            // Declining also returns to the island screen.
            if (!confirmed || !model) return Rx::Return(true);
            if (!IsAvailableBuildingPartsEnough(*record))
                return model->ShowNotEnoughBuildingPartsDialog().Select(
                    [](const Rx::Unit&) { return false; });
            return model->Upgrade(record)
                .Select([](const Rx::Unit&) { return true; })
                .DoOnTerminate(unlock)
                .DoOnCancel(unlock);
        });
}

// Wraps HandleUpgradeAction so that a failure ends as `false` after its dialog and does not reach
// the view as an error. Defer postpones the work, including taking the lock, until someone
// subscribes. The record is fetched beforehand because the error handling needs it too.
Rx::Observable<bool> CollectionBuildingUIViewModel::RunUpgradeAction() {
    auto self = Engine::Ref<CollectionBuildingUIViewModel>(this);
    const BuildingItemRef record = _showingBuilding.Value();
    return Rx::Defer([self] {
               auto* model = self.Get();
               return model ? model->HandleUpgradeAction() : Rx::Return(false);
           })
        .Take(1)
        .Catch([self, record](const Rx::Error& error) -> Rx::Observable<bool> {
            auto* model = self.Get();
            if (!model) return Rx::Return(false);
            // Cleared here as well, so that paging works again whichever step failed.
            model->isOnShowConfirmUpgradeDialog = false;
            return model->HandleUpgradeError(error, record)
                .Take(1)
                .Select([](const Rx::Unit&) { return false; })
                .Catch([](const Rx::Error& dialogError) {
                    Engine::Log::Exception(dialogError, std::string(kPrefix) + "error dialog");
                    return Rx::Return(false);
                });
        });
}

// Upgrades the building at the current index directly, without the parts check, confirmation or
// error dialogs of RunUpgradeAction. An index outside the list, as after ReleaseData, gives a
// stream that ends without a value.
Rx::Observable<Rx::Unit> CollectionBuildingUIViewModel::UpgradeBuilding() {
    if (_currentIndex < 0 || static_cast<size_t>(_currentIndex) >= _buildingList.size())
        return Rx::Empty<Rx::Unit>();
    return Upgrade(_buildingList[static_cast<size_t>(_currentIndex)]);
}

Rx::Observable<Rx::Unit> CollectionBuildingUIViewModel::Upgrade(const BuildingItemRef& record) {
    // The lambda captures the container and not the view model, so the upgrade can start even if
    // this object has gone; the container must still exist then. BuildingManager is resolved only
    // on subscription.
    DIContainer* services = &container();
    return Rx::Defer([services, record] {
        return services->GetObject<BuildingManager>()->Upgrade(record->building);
    });
}

Rx::Observable<Rx::Unit> CollectionBuildingUIViewModel::HandleUpgradeError(
    const Rx::Error& error, const BuildingItemRef& record) {
    Engine::Log::Exception(error, std::string(kPrefix) + "upgrade failed");
    try {
        // Rethrowing is how the stored exception's type is recovered, so the catch clauses can
        // pick the dialog.
        std::rethrow_exception(error);
    } catch (const Utility::APIProvider::IllegalStatusCode& status) {
        return HandleUpgradeAPIError(status, record);
    } catch (const Utility::APIProvider::NetworkUnavailable&) {
        return ShowOfflineModeDialog();
    } catch (...) {
    }
    // Any other error has only been logged above; the stream still emits once, so the caller gets
    // its `false` without a dialog.
    return Rx::Return(Rx::unit);
}

Rx::Observable<Rx::Unit> CollectionBuildingUIViewModel::HandleUpgradeAPIError(
    const Utility::APIProvider::IllegalStatusCode& error, const BuildingItemRef& record) {
    switch (error.statusCode()) {
        case 487:
            // Status 487 gets the shortage dialog only if the record itself is short, say 3 parts
            // of 5. With 5 of 5 it falls through to the general error dialog below, as unlisted
            // codes do.
            if (record && !IsAvailableBuildingPartsEnough(*record))
                return ShowNotEnoughBuildingPartsDialog();
            break;
        case 423:
            return ShowStoryNotCompleteDialog();
        case 402:
            return ShowNotEnoughGemDialog();
        default:
            break;
    }
    auto& localization = *container().GetObject<LocalizationManager>();
    return container()
        .GetObject<Utility::DialogManager>()
        ->Show(APIErrorInfoDialog(error, localization))
        .AsUnitObservable();
}

// Takes localization keys, not finished texts. The order differs from the dialog's own: the
// constructor wants content, button, title. A null image leaves the dialog's image setting
// untouched.
Rx::Observable<Rx::Unit> CollectionBuildingUIViewModel::ShowInfoDialog(const char* title,
                                                                       const char* content,
                                                                       const char* button,
                                                                       const char* image) {
    auto& localization = *container().GetObject<LocalizationManager>();
    Utility::InfoDialog dialog(localization.GetLocalizedString(content),
                               localization.GetLocalizedString(button),
                               localization.GetLocalizedString(title));
    if (image) dialog.imageResId = image;
    return container().GetObject<Utility::DialogManager>()->Show(dialog).AsUnitObservable();
}

Rx::Observable<Rx::Unit> CollectionBuildingUIViewModel::ShowOfflineModeDialog() {
    return ShowInfoDialog("dialog_offline_mode_tutorial_title",
                          "dialog_offline_mode_tutorial_content", "common_btn_ok");
}

Rx::Observable<Rx::Unit> CollectionBuildingUIViewModel::ShowNotEnoughBuildingPartsDialog() {
    return ShowInfoDialog("warning_unable_upgrade_title", "warning_item_shortage_content",
                          "common_btn_getit");
}

Rx::Observable<Rx::Unit> CollectionBuildingUIViewModel::ShowNotEnoughGemDialog() {
    return ShowInfoDialog("warning_unable_upgrade_title", "warning_diamond_shortage_content",
                          "common_btn_getit");
}

Rx::Observable<Rx::Unit> CollectionBuildingUIViewModel::ShowStoryNotCompleteDialog() {
    return ShowInfoDialog("dialog_event_unfinished_title", "dialog_event_unfinished_content",
                          "common_btn_getit", "dialog_event_unfinish");
}

// Emits the user's answer, which HandleUpgradeAction waits for. The gem price is passed as an
// argument to the localized content, so the text itself has to hold the place for it.
Rx::Observable<bool> CollectionBuildingUIViewModel::ShowConfirmUpgradeDialog(
    int requiredGemAmount) {
    auto& localization = *container().GetObject<LocalizationManager>();
    Utility::ConfirmDialog dialog(
        localization.GetLocalizedStringWithArguments("dialog_upgrade_higher_level_content",
                                                     {Json::Value(requiredGemAmount)}),
        localization.GetLocalizedString("island_btn_upgrade"),
        localization.GetLocalizedString("common_btn_cancel"),
        localization.GetLocalizedString("dialog_upgrade_higher_level_title"));
    return container().GetObject<Utility::DialogManager>()->Show(dialog);
}

// The index is left alone, but with the list empty and `_hasList` false, paging and
// UpgradeBuilding do nothing. A new upgrade action finds a null record and returns false.
void CollectionBuildingUIViewModel::ReleaseData() {
    _showingBuilding.SetValue(nullptr);
    _buildingList.clear();
    _hasList = false;
}

}  // namespace Mirelo::IslandScene
