// ChestUIViewModel: the key screen's logic. It keeps whether the screen
// refreshes the chest status (off in the home tutorial, which then sees the
// chest ready at once), runs that refresh (the host's data sync, then the
// user record from the server) as a sync state, and shows the screen's
// dialogs. Main thread only.
#pragma once

#include <memory>

#include "core/container/lazy.h"
#include "core/user/user_manager.h"
#include "platform/rx/observable.h"
#include "platform/rx/reactive_property.h"
#include "platform/rx/subject.h"
#include "platform/rx/unit.h"
#include "ui/views/navigation_ui_view_model.h"

namespace Mirelo {
class DIContainer;
class GameConstantsManager;
class LocalizationManager;
class SyncManager;
namespace Utility {
class DialogManager;
}
}  // namespace Mirelo

namespace Mirelo::ChestScene {

// Why the key screen ended (ChestRouter::LeaveReason).
enum class ChestRouterLeaveReason {
    OnClickDim = 0,
    OnClickOpenChest = 1,
    // The home tutorial's way out; the chest flow ignores it.
    LeaveAndDoNothing = 2,
};

class ChestUIViewModel : public Tavrinex::Navigation::UIViewModel,
                         public std::enable_shared_from_this<ChestUIViewModel> {
  public:
    enum class SyncChestState {
        Default = 0,
        Offline = 1,
        OnSynchronizing = 2,
        Ready = 3,
    };

    // The refresh: the host's data sync, one attempt of this many seconds,
    // then the user record, attempts of this many seconds each.
    static constexpr float kNativeSyncTimeout = 5.0f;
    static constexpr int kNativeSyncAttempts = 1;
    static constexpr double kUserSyncTimeout = 5.0;
    static constexpr int kUserSyncAttempts = 3;

    explicit ChestUIViewModel(DIContainer& container);

    bool shouldSyncChestStatus() const { return _shouldSyncChestStatue; }
    // Off also makes the state Ready.
    void SetShouldSyncChestStatus(bool value);

    Rx::ReadOnlyReactiveProperty<SyncChestState> currentChestStatus() const {
        return _currentChestStatus.AsReadOnly();
    }

    Rx::ReadOnlyReactiveProperty<UserManager::Record> UserStatus();
    int EnergyPerKey();
    // The chest interval in whole hours.
    int ChestWithKeyIntervalInHours();

    Rx::Observable<Rx::Unit> OnClickOpenChestEvent() const { return _onClickOpenChestEvent; }
    Rx::Observable<ChestRouterLeaveReason> DismissEvent() const { return _dismissEvent; }

    // Emits once when done. Without syncing, at once. A timeout or no network
    // makes the state Offline; any other error is logged and shown in a
    // dialog, and the state stays OnSynchronizing.
    Rx::Observable<Rx::Unit> SyncChestStatus();
    void OnClickOpenChest();
    Rx::Observable<bool> ShowChestInfomationDialog();
    void ShowUnopenableTimeDialog();
    void ShowNotEnoughKeyDialog();
    void LaunchDismissEvent(ChestRouterLeaveReason reason);

    DIContainer& container() const { return _container; }
    LocalizationManager* localization() { return _lazyLocalizationManager.Value(); }

  private:
    void OnSyncError(const Rx::Error& error);
    Rx::Observable<bool> ShowInfoDialog(const char* title, const char* content);

    DIContainer& _container;
    bool _shouldSyncChestStatue = true;
    Rx::ReactiveProperty<SyncChestState> _currentChestStatus{SyncChestState::Default};
    Lazy<LocalizationManager> _lazyLocalizationManager;
    Lazy<Utility::DialogManager> _lazyDialogManager;
    Lazy<UserManager> _lazyUserManager;
    Lazy<GameConstantsManager> _lazyGameConstantsManager;
    Lazy<SyncManager> _lazySyncManager;
    Rx::Subject<Rx::Unit> _onClickOpenChestEvent;
    Rx::Subject<ChestRouterLeaveReason> _dismissEvent;
};

}  // namespace Mirelo::ChestScene
