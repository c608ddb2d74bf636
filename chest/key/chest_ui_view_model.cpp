/*
 * Keeps the chest's sync status and gives the key screen its data, dialogs and events.
 * SyncChestStatus marks the status as synchronising, runs the native sync and then the user status
 * sync, and ends in Ready or in OnSyncError, which separates connection trouble from other
 * failures. Open clicks and leave reasons pass through as events for the router. Managers come
 * from the container through lazy members.
 */
#include "chest/key/chest_ui_view_model.h"

#include <exception>
#include <string>
#include <vector>

#include "core/constants/game_constants_manager.h"
#include "core/sync/sync_manager.h"
#include "host_link/api/api_provider_types.h"
#include "host_link/dialogs/dialog.h"
#include "host_link/dialogs/dialog_manager.h"
#include "platform/engine/log.h"
#include "platform/json/json.h"
#include "platform/rx/exceptions.h"
#include "ui/text/localization_manager.h"

namespace Mirelo::ChestScene {

namespace {
constexpr const char* kPrefix = "[ChestUIViewModel] ";

// Rethrows the stored error because its type can be examined only in a catch clause. A timeout
// counts as offline, just like an unavailable network.
bool IsOffline(const Rx::Error& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Rx::TimeoutException&) {
        return true;
    } catch (const Utility::APIProviderTypes::NetworkUnavailable&) {
        return true;
    } catch (...) {
        return false;
    }
}
}  // namespace

ChestUIViewModel::ChestUIViewModel(DIContainer& container)
    : _container(container),
      _lazyLocalizationManager(container),
      _lazyDialogManager(container),
      _lazyUserManager(container),
      _lazyGameConstantsManager(container),
      _lazySyncManager(container) {}

// With syncing turned off the status becomes Ready at once, since SyncChestStatus will then do
// nothing. Passing true leaves the status unchanged.
void ChestUIViewModel::SetShouldSyncChestStatus(bool value) {
    _shouldSyncChestStatue = value;
    if (!value) _currentChestStatus.SetValue(SyncChestState::Ready);
}

Rx::ReadOnlyReactiveProperty<UserManager::Record> ChestUIViewModel::UserStatus() {
    return _lazyUserManager->UserStatus();
}

int ChestUIViewModel::EnergyPerKey() {
    return _lazyGameConstantsManager->EnergyPerKey();
}

int ChestUIViewModel::ChestWithKeyIntervalInHours() {
    // The interval is in seconds and the division drops part hours: 14400 gives 4, and 5400 gives
    // 1.
    return _lazyGameConstantsManager->ChestWithKeyInterval() / 3600;
}

Rx::Observable<Rx::Unit> ChestUIViewModel::SyncChestStatus() {
    if (!_shouldSyncChestStatue) return Rx::Return(Rx::Unit{});
    // Set when the method is called, not when the result is subscribed to, so callers should
    // subscribe straight away.
    _currentChestStatus.SetValue(SyncChestState::OnSynchronizing);
    SyncManager* sync = _lazySyncManager.Value();
    const int64_t userId = _lazyUserManager->UserId();
    // Held weakly so that a sync still running does not keep the view model alive; a late result
    // is then ignored.
    std::weak_ptr<ChestUIViewModel> weak = weak_from_this();
    return sync->SyncNativeData(false, true, kNativeSyncTimeout, kNativeSyncAttempts)
        .SelectMany([sync, userId](bool) {
            return sync->SyncUserStatus(userId, true,
                                        SyncManager::Config{kUserSyncTimeout, kUserSyncAttempts});
        })
        .ObserveOnMainThread()
        .Do([weak](Rx::Unit) {
            if (auto self = weak.lock()) self->_currentChestStatus.SetValue(SyncChestState::Ready);
        })
        .Catch([weak](const Rx::Error& error) {
            if (auto self = weak.lock()) self->OnSyncError(error);
            return Rx::Empty<Rx::Unit>();
        });
}

// Offline gets no dialog, because the screen answers that status with its reconnect button. Other
// errors are logged and reported in a dialog.
void ChestUIViewModel::OnSyncError(const Rx::Error& error) {
    if (IsOffline(error)) {
        _currentChestStatus.SetValue(SyncChestState::Offline);
        return;
    }
    Engine::Log::Exception(error, std::string(kPrefix) + "the chest status sync failed");
    compositeDisposable.Add(ShowInfoDialog("error_title", "error_422_unknown_problem").Subscribe());
}

void ChestUIViewModel::OnClickOpenChest() {
    _onClickOpenChestEvent.OnNext(Rx::Unit{});
}

// Returns the dialog's observable for the caller to subscribe to, unlike the two warnings below,
// which subscribe themselves.
Rx::Observable<bool> ChestUIViewModel::ShowChestInfomationDialog() {
    LocalizationManager& texts = *_lazyLocalizationManager;
    Utility::InfoDialog dialog(
        texts.GetLocalizedStringWithArguments("dialog_chest_information_content",
                                              {Json::Value(ChestWithKeyIntervalInHours())}),
        texts.GetLocalizedString("common_btn_ok"),
        texts.GetLocalizedString("dialog_chest_information_title"));
    return _lazyDialogManager->Show(dialog);
}

void ChestUIViewModel::ShowUnopenableTimeDialog() {
    // The subscription belongs to the view model's disposables, so the caller has nothing to keep.
    compositeDisposable.Add(
        ShowInfoDialog("warning_unable_open_chest_title", "warning_chest_time_wrong_content")
            .Subscribe());
}

void ChestUIViewModel::ShowNotEnoughKeyDialog() {
    compositeDisposable.Add(
        ShowInfoDialog("warning_unable_open_chest_title", "warning_chest_no_key_content")
            .Subscribe());
}

void ChestUIViewModel::LaunchDismissEvent(ChestRouterLeaveReason reason) {
    _dismissEvent.OnNext(reason);
}

// Both arguments are localization keys, not finished texts. The dialog takes the content first and
// the title last, the reverse of the order here.
Rx::Observable<bool> ChestUIViewModel::ShowInfoDialog(const char* title, const char* content) {
    LocalizationManager& texts = *_lazyLocalizationManager;
    Utility::InfoDialog dialog(texts.GetLocalizedString(content),
                               texts.GetLocalizedString("common_btn_ok"),
                               texts.GetLocalizedString(title));
    return _lazyDialogManager->Show(dialog);
}

}  // namespace Mirelo::ChestScene
