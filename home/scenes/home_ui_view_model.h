// HomeUIViewModel: the scene model of the Home scene ("Home"). It holds the
// top bar's state (ViewState) and decides which state changes are allowed:
// every change is taken but a charge while the new-key toast shows.
//
// When it starts it turns the game loop's reports into states: each ball the
// board explodes waits for the user store's next charge and becomes a charge
// state with that energy (a charge refused during the new-key state is
// reported on UpdateChargeEnergyFailed instead); the keys each charge earns
// add up in totalAddKeys until a new key is claimed; the host's gems and
// charity energy become their receive states. It also keeps the chest
// button's gold flag, re-evaluated every second. All of it on the main
// thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/container/lazy.h"
#include "core/user/user_manager.h"
#include "foundation/save_system/user_save_data.h"
#include "home/scenes/home_ui_view_states.h"
#include "home/scenes/i_home_tutorial_launcher.h"
#include "host_link/bridge/client/velo_client.h"
#include "platform/engine/ref.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/reactive_property.h"
#include "platform/rx/subject.h"
#include "ui/views/ui_view_scene_model.h"

namespace Mirelo::Bridge::Host {
class IHost;
}

namespace Mirelo::HomeScene {

class WaterBallContainerView;

class HomeUIViewModel : public Utility::UIViewSceneModel {
  public:
    using ThemeStyle = Bridge::Client::VeloClient::ThemeStyle;

    using UIViewSceneModel::UIViewSceneModel;
    ~HomeUIViewModel() override;

    // Scene setting: the board whose explosions are charged.
    Engine::Ref<WaterBallContainerView> containerView;

    std::string SceneName() const override { return "Home"; }
    // Where the screen's services come from.
    DIContainer& services() const { return container(); }

    void Start() override;
    void OnDestroy() override;

    // ---- streams and values
    Rx::ReadOnlyReactiveProperty<UserManager::Record> UserStatus();
    // The current user record's values; defaults without a user store.
    int CurrentEnergy();
    int EnergyPerKey();
    Rx::Observable<int> GemAmountDidChange();
    Rx::Observable<int> CharityEnergyAmountDidChange();
    Rx::Observable<Rx::Unit> AppWillEnterForeground();
    Rx::Observable<Rx::Unit> clearUserDataEvent();
    Rx::Observable<Rx::Unit> StartHomeTutorialEvent();
    // The host's theme, stored in CurrentThemeStyle as it passes.
    Rx::Observable<ThemeStyle> OnThemeChanged();
    ThemeStyle CurrentThemeStyle = ThemeStyle::Default;
    Rx::ReadOnlyReactiveProperty<bool> ShouldChestButtonTurnGold() const {
        return shouldChestButtonTurnGold.AsReadOnly();
    }
    // The energy of each charge refused as a state.
    Rx::Observable<int> UpdateChargeEnergyFailed() const { return updateChargeEnergyFailed; }
    // The user's energy before the first charge since start-up; 0 without a
    // user store.
    int latestLoginEnergy();

    // ---- the top bar's state
    // A NormalState at first. Every change notifies.
    Rx::ReadOnlyReactiveProperty<HomeUIViewStates::HomeUIViewStatePtr> ViewState() const {
        return viewState.AsReadOnly();
    }
    // False, changing nothing, when the change is not allowed.
    bool UpdateViewState(HomeUIViewStates::HomeUIViewStatePtr newState);
    // False only for a charge while the new-key state is current.
    bool CanUpdateCurrentViewState(const HomeUIViewStates::HomeUIViewStatePtr& newState) const;
    // The new-key state, then the earned keys are cleared.
    void ClaimNewKey();
    void BackToNormalState();
    // The energy of a charge that follows start-up or a clean-up of the user's
    // data.
    static bool isLoginResetProgress(int energy) { return energy == -1; }

    // Keys earned by charges and not yet claimed.
    int totalAddKeys = 0;
    // The energy of the last charge; -1 before the first and after a clear.
    int lastEnergy = -1;

    // ---- operations
    // A key is left and the next chest time has come.
    static bool DeterminShouldChestButtonTurnGold(const SaveSystem::UserSaveData& status);
    // Clears the earned keys through the user store.
    void CleanUpTotalAddKeys();
    void CleanUpLatestLoginEnergy();
    // The user's status from the server; a failure is handled by the sync.
    Rx::Observable<Rx::Unit> SyncUserStatus();
    void SetBottomPanelVisibility(bool visible);
    // Runs the script unless it has finished; the host hears of its end.
    Rx::Observable<Rx::Unit> StartTutorial(IHomeTutorialLauncher::Script script);
    void CompleteTutorial(const IHomeTutorialLauncher::Script& script);
    // The script being run, if any.
    const std::optional<IHomeTutorialLauncher::Script>& tutorialScript() const {
        return _tutorialScript;
    }
    // The first home script for `view`; empty without a tutorial engine.
    std::optional<IHomeTutorialLauncher::Script> CreateHomeTutorial(HomeUIView& view);
    // The host's date of the time, without year and weekday.
    std::string GetLocalizedDateString(int64_t seconds);
    void InvokeMenuButtonDidClick();
    // "NewKeyAnimationDidComplete" on the event bus, without context or
    // arguments.
    void NotifyNewKeyAnimationDidComplete();

  private:
    Bridge::Client::VeloClient* Client();
    Bridge::Host::IHost* Host();
    UserManager* Users();
    IHomeTutorialLauncher* TutorialLauncher();
    void RefreshChestButton();
    void OnChargeEnergy(Engine::Vector3 position, int energy);

    Rx::ReactiveProperty<HomeUIViewStates::HomeUIViewStatePtr> viewState{
        std::make_shared<HomeUIViewStates::NormalState>()};
    Rx::ReactiveProperty<bool> shouldChestButtonTurnGold{false};
    Rx::Subject<int> updateChargeEnergyFailed;
    std::optional<IHomeTutorialLauncher::Script> _tutorialScript;
    // What UserStatus shows without a user store.
    Rx::ReactiveProperty<UserManager::Record> _defaultUserStatus{
        std::make_shared<const SaveSystem::UserSaveData>()};
    Rx::CompositeDisposable _subscriptions;
};

}  // namespace Mirelo::HomeScene
