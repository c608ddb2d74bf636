/*
 * Turns events from the user store, the host and the board into the top bar's view state and into
 * streams the view subscribes to. Start makes the subscriptions, their handlers build state
 * objects, and UpdateViewState decides whether a state may replace the current one. Services are
 * looked up at each use, and a missing one leads to a default value, a silent stream or no action
 * instead of an error. OnDestroy ends the subscriptions.
 */
#include "home/scenes/home_ui_view_model.h"

#include <exception>
#include <utility>

#include "core/constants/game_constants_manager.h"
#include "core/container/di_container.h"
#include "core/user/i_user_status_sync.h"
#include "foundation/events/event_names.h"
#include "foundation/events/event_store.h"
#include "foundation/utility/time_stamp_util.h"
#include "home/board/water_ball_container_view.h"
#include "host_link/bridge/bridge_holder.h"
#include "platform/engine/log.h"
#include "platform/rx/operators/creation.h"
#include "platform/rx/operators/time.h"

namespace Mirelo::HomeScene {

using namespace HomeUIViewStates;

namespace {

constexpr const char* kPrefix = "[HomeUIViewModel :] ";

// Turns a failed lookup into a log entry and null, so each caller must test the result and choose
// its own fallback.
template <class T>
T* Service(DIContainer& container, const char* what) {
    try {
        return container.GetObject<T>();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "no " + what);
        return nullptr;
    }
}

}  // namespace

HomeUIViewModel::~HomeUIViewModel() = default;

// The pointer belongs to the bridge; callers use it at once and do not store it.
Bridge::Client::VeloClient* HomeUIViewModel::Client() {
    auto* bridge = Service<Bridge::BridgeHolder>(container(), "host bridge");
    return bridge ? &bridge->GetClient() : nullptr;
}

Bridge::Host::IHost* HomeUIViewModel::Host() {
    auto* bridge = Service<Bridge::BridgeHolder>(container(), "host bridge");
    return bridge ? &bridge->GetHost() : nullptr;
}

UserManager* HomeUIViewModel::Users() {
    return Service<UserManager>(container(), "user store");
}

IHomeTutorialLauncher* HomeUIViewModel::TutorialLauncher() {
    return Service<IHomeTutorialLauncher>(container(), "tutorial engine");
}

// The board must be set before this runs, or charges get no animation. Callbacks hold a Ref and
// test it, so one that arrives after the model is gone does nothing.
void HomeUIViewModel::Start() {
    // The interval's first tick comes after a second, so without this call the chest button would
    // show its default colour until then.
    RefreshChestButton();
    Engine::Ref<HomeUIViewModel> self(this);
    _subscriptions.Add(Rx::Interval(1, Rx::Scheduler::MainThread()).Subscribe([self](int64_t) {
        if (HomeUIViewModel* model = self.Get()) model->RefreshChestButton();
    }));

    UserManager* users = Users();
    if (WaterBallContainerView* board = containerView.Get(); board && users) {
        // Each explosion takes the next charge's energy; a charge that finds
        // no explosion waiting is not animated.
        Rx::Observable<int> charges = users->energyDidCharge();
        _subscriptions.Add(board->BallViewWillExplode()
                               .SelectMany([charges](Engine::Vector3 position) {
                                   // Take(1) ends the wait after one charge. Without it an old
                                   // explosion would answer every later charge too, with its
                                   // outdated position.
                                   return charges.Take(1).Select([position](int energy) {
                                       return std::make_pair(position, energy);
                                   });
                               })
                               .ObserveOnMainThread()
                               .Subscribe([self](const std::pair<Engine::Vector3, int>& charge) {
                                   if (HomeUIViewModel* model = self.Get())
                                       model->OnChargeEnergy(charge.first, charge.second);
                               }));
    }
    if (users) {
        // Counted as the store reports, so a charge's keys are in before its
        // energy is turned into a state.
        _subscriptions.Add(users->totalAddKeysEvent().Subscribe([self](UserManager::AddKeys keys) {
            // Reports add up until a clean-up: 1 and then 2 keys give 3, and a clean-up report
            // sets 0 whatever its own count.
            if (HomeUIViewModel* model = self.Get())
                model->totalAddKeys =
                    keys.isCleanUpAddKeys ? 0 : model->totalAddKeys + keys.addKeys;
        }));
    }
    // Both host events move to the main thread first, because setting the view state drives the
    // view. They carry the start and end amounts, so the counter can run from one to the other.
    if (Bridge::Client::VeloClient* client = Client()) {
        _subscriptions.Add(client->AddGemsEvent().ObserveOnMainThread().Subscribe(
            [self](const Bridge::Client::VeloClient::AddGemsArgs& gems) {
                HomeUIViewModel* model = self.Get();
                if (!model) return;
                auto state = std::make_shared<ReceiveGemState>();
                state->currentGems = gems.current;
                state->targetGems = gems.target;
                model->UpdateViewState(std::move(state));
            }));
        _subscriptions.Add(client->AddCharityEnergyEvent().ObserveOnMainThread().Subscribe(
            [self](const Bridge::Client::VeloClient::AddCharityEnergyArgs& energy) {
                HomeUIViewModel* model = self.Get();
                if (!model) return;
                auto state = std::make_shared<ReceiveCharityEnergyState>();
                state->currentEnergy = energy.current;
                state->targetEnergy = energy.target;
                state->maxEnergy = energy.max;
                model->UpdateViewState(std::move(state));
            }));
    }
}

void HomeUIViewModel::OnDestroy() {
    // Ended before the base class tears down, so no stream calls into a half-destroyed model.
    _subscriptions.Dispose();
    UIViewSceneModel::OnDestroy();
}

// Packs the ball's position and the energy before and after the charge into one state. lastEnergy
// must be read before it is overwritten: going from 30 to 50, the state holds 30 and 50.
void HomeUIViewModel::OnChargeEnergy(Engine::Vector3 position, int energy) {
    auto state = std::make_shared<ChargeEnergyState>();
    state->explodePosition = position;
    state->lastEnergy = lastEnergy;
    state->energy = energy;
    const bool ok = UpdateViewState(std::move(state));
    // Updated even when the state is refused, since the bar then jumps to this energy. After a
    // refused charge to 50, a next one to 70 correctly starts from 50.
    lastEnergy = energy;
    // Refused while the new-key toast shows: the bar takes the energy at once.
    if (!ok) updateChargeEnergyFailed.OnNext(energy);
}

void HomeUIViewModel::RefreshChestButton() {
    UserManager* users = Users();
    if (!users) return;
    const UserManager::Record status = users->UserStatus().Value();
    // Without a user record the button keeps its last colour.
    if (status) shouldChestButtonTurnGold.SetValue(DeterminShouldChestButtonTurnGold(*status));
}

// Needs both a key left and a waiting time that is over. At exactly the due second the time left
// is 0 and counts as over; with no keys left the time does not matter.
bool HomeUIViewModel::DeterminShouldChestButtonTurnGold(const SaveSystem::UserSaveData& status) {
    return status.keysLeft > 0 &&
           Utility::TimeStampUtil::GetTimeLeftFromNowInSeconds(status.nextChestWithKeyAt) <= 0;
}

// Without a user store the view still gets a property to subscribe to, the model's own default
// one.
Rx::ReadOnlyReactiveProperty<UserManager::Record> HomeUIViewModel::UserStatus() {
    if (UserManager* users = Users()) return users->UserStatus();
    return _defaultUserStatus.AsReadOnly();
}

// Zero stands for both a missing store and a missing record, so callers cannot tell these from a
// user with no energy.
int HomeUIViewModel::CurrentEnergy() {
    UserManager* users = Users();
    const UserManager::Record status = users ? users->UserStatus().Value() : nullptr;
    return status ? status->energy : 0;
}

int HomeUIViewModel::EnergyPerKey() {
    GameConstantsManager* constants = Service<GameConstantsManager>(container(), "game constants");
    return constants ? constants->EnergyPerKey() : GameConstantsManager::ENERGY_PER_KEY_DEFAULT;
}

// The record is published for any change to the user, so the stream passes an amount on only when
// it differs from the last. Null records are dropped first because the next step reads through the
// pointer. Without a store the stream neither emits nor ends.
Rx::Observable<int> HomeUIViewModel::GemAmountDidChange() {
    UserManager* users = Users();
    if (!users) return Rx::Never<int>();
    return users->UserStatus()
        .AsObservable()
        .Where([](const UserManager::Record& r) { return r != nullptr; })
        .Select([](const UserManager::Record& r) { return r->gemAmount; })
        .DistinctUntilChanged();
}

// Built like GemAmountDidChange, with the same null filter and the same silence without a store.
Rx::Observable<int> HomeUIViewModel::CharityEnergyAmountDidChange() {
    UserManager* users = Users();
    if (!users) return Rx::Never<int>();
    return users->UserStatus()
        .AsObservable()
        .Where([](const UserManager::Record& r) { return r != nullptr; })
        .Select([](const UserManager::Record& r) { return r->charityEnergyAmount; })
        .DistinctUntilChanged();
}

Rx::Observable<Rx::Unit> HomeUIViewModel::AppWillEnterForeground() {
    Bridge::Client::VeloClient* client = Client();
    return client ? client->AppWillEnterForegroundEvent() : Rx::Never<Rx::Unit>();
}

Rx::Observable<Rx::Unit> HomeUIViewModel::clearUserDataEvent() {
    Bridge::Client::VeloClient* client = Client();
    return client ? client->CleanUserDataEvent() : Rx::Never<Rx::Unit>();
}

Rx::Observable<Rx::Unit> HomeUIViewModel::StartHomeTutorialEvent() {
    Bridge::Client::VeloClient* client = Client();
    return client ? client->StartHomeTutorialEvent() : Rx::Never<Rx::Unit>();
}

// Records the style as it passes, before the subscriber sees it, so a handler that reads
// CurrentThemeStyle gets the new value. The recording is part of the stream and happens only while
// someone is subscribed.
Rx::Observable<HomeUIViewModel::ThemeStyle> HomeUIViewModel::OnThemeChanged() {
    Bridge::Client::VeloClient* client = Client();
    if (!client) return Rx::Never<ThemeStyle>();
    Engine::Ref<HomeUIViewModel> self(this);
    return client->onThemeStyleChanged().Do([self](ThemeStyle style) {
        if (HomeUIViewModel* model = self.Get()) model->CurrentThemeStyle = style;
    });
}

int HomeUIViewModel::latestLoginEnergy() {
    UserManager* users = Users();
    return users ? users->latestLoginEnergy().Value() : 0;
}

// One pair is refused: a charge while a new key is showing, which would cut the toast short. Other
// states may replace each other, and a null state passes because the cast of null gives null.
bool HomeUIViewModel::CanUpdateCurrentViewState(const HomeUIViewStatePtr& newState) const {
    const bool showingNewKey = dynamic_cast<const NewKeyState*>(viewState.Value().get());
    const bool charging = dynamic_cast<const ChargeEnergyState*>(newState.get());
    return !(showingNewKey && charging);
}

// Returns false only for a refused state, which leaves the current one untouched. OnChargeEnergy
// needs this result to update the bar another way.
bool HomeUIViewModel::UpdateViewState(HomeUIViewStatePtr newState) {
    if (!CanUpdateCurrentViewState(newState)) return false;
    // Forced, so each accepted charge reaches the view and starts its own animation even right
    // after another charge. Other states rely on the property's own test for a change.
    if (dynamic_cast<const ChargeEnergyState*>(newState.get()))
        viewState.SetValueAndForceNotify(std::move(newState));
    else
        viewState.SetValue(std::move(newState));
    return true;
}

// The state goes out before the count is cleared. In the other order, subscribers could meet the
// new-key state with the count already back at zero.
void HomeUIViewModel::ClaimNewKey() {
    UpdateViewState(std::make_shared<NewKeyState>());
    CleanUpTotalAddKeys();
}

void HomeUIViewModel::BackToNormalState() {
    UpdateViewState(std::make_shared<NormalState>());
}

// Asks the store to clear the count and leaves totalAddKeys alone; that field follows through the
// subscription made in Start.
void HomeUIViewModel::CleanUpTotalAddKeys() {
    if (UserManager* users = Users()) users->UpdateTotalAddKeys(0, true);
}

void HomeUIViewModel::CleanUpLatestLoginEnergy() {
    if (UserManager* users = Users()) users->CleanUpLatestLoginEnergy();
    // Reset even without a store, so the next charge carries -1 as its previous energy and not a
    // value from before the clean-up.
    lastEnergy = -1;
}

// With no sync service or host it emits at once, so a caller waiting for the sync goes on instead
// of hanging.
Rx::Observable<Rx::Unit> HomeUIViewModel::SyncUserStatus() {
    IUserStatusSync* sync = Service<IUserStatusSync>(container(), "user sync");
    Bridge::Host::IHost* host = Host();
    if (!sync || !host) return Rx::Return(Rx::unit);
    return sync->SyncUserStatus(host->GetUserId(), false, std::nullopt);
}

void HomeUIViewModel::SetBottomPanelVisibility(bool visible) {
    if (Bridge::Host::IHost* host = Host()) host->SetBottomPanelVisibility(visible);
}

// An empty result means there is no tutorial engine, and so nothing to pass to StartTutorial.
std::optional<IHomeTutorialLauncher::Script> HomeUIViewModel::CreateHomeTutorial(HomeUIView& view) {
    IHomeTutorialLauncher* launcher = TutorialLauncher();
    if (!launcher) return std::nullopt;
    return launcher->CreateHomeTutorial(view);
}

// A finished script or a missing engine counts as done and emits at once, without reporting
// completion to the host.
Rx::Observable<Rx::Unit> HomeUIViewModel::StartTutorial(IHomeTutorialLauncher::Script script) {
    IHomeTutorialLauncher* launcher = TutorialLauncher();
    if (!launcher || launcher->IsScriptFinished(script)) return Rx::Return(Rx::unit);
    // Stored before the activation, so the callback finds the script even if it is called straight
    // away.
    _tutorialScript = script;
    Engine::Ref<HomeUIViewModel> self(this);
    return launcher->Activate(script, [self] {
        HomeUIViewModel* model = self.Get();
        if (!model || !model->_tutorialScript) return;
        model->CompleteTutorial(*model->_tutorialScript);
        // Cleared after the report, which still reads it. A second call of the callback then finds
        // no script and reports nothing.
        model->_tutorialScript.reset();
    });
}

void HomeUIViewModel::CompleteTutorial(const IHomeTutorialLauncher::Script& script) {
    if (Bridge::Host::IHost* host = Host()) host->CompleteTutorial(script.name);
}

// An empty string means no host or a failed format, so the caller can show the result without
// handling errors.
std::string HomeUIViewModel::GetLocalizedDateString(int64_t seconds) {
    Bridge::Host::IHost* host = Host();
    if (!host) return {};
    try {
        return host->GetLocalizedDateString(seconds, false, false);
    } catch (...) {
        // A host that cannot format the date leaves it empty.
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "no date");
        return {};
    }
}

void HomeUIViewModel::InvokeMenuButtonDidClick() {
    if (Bridge::Host::IHost* host = Host()) host->MenuButtonDidClick();
}

// Goes out on the shared event bus with an empty payload, so listeners need no reference to this
// model. Without a bus it is dropped.
void HomeUIViewModel::NotifyNewKeyAnimationDidComplete() {
    if (Events::EventStore* events = Service<Events::EventStore>(container(), "event bus"))
        events->Publish(Events::Event{Events::EventNames::NewKeyAnimationDidComplete, {}, {}});
}

}  // namespace Mirelo::HomeScene
