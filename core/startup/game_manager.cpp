/*
 * Drives the module from wake to ready and turns host events into service calls. Awake sets the
 * save paths and the default event store; Start then runs its steps in order, migrating old data
 * before the coroutine ReadyChain loads the stores. Host events are moved to the main thread,
 * except the task charge, and the subscriptions stay in _disposables until OnDestroy. Services are
 * looked up lazily through Optional, which tolerates a missing registration, or Required, which
 * throws. The shared _alive flag links OnDestroy to ReadyChain, which can still be suspended when
 * the object goes.
 */
#include "core/startup/game_manager.h"

#include <charconv>
#include <exception>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/container/di_container.h"
#include "core/preferences/player_prefs_manager.h"
#include "core/startup/i_audio_bundle_manager.h"
#include "core/startup/i_localization_manager.h"
#include "core/startup/i_palette_asset.h"
#include "core/startup/i_scene_manager.h"
#include "core/startup/i_screen_aspect_manager.h"
#include "core/startup/i_shader_variant_collection.h"
#include "core/startup/i_tutorial_manager.h"
#include "core/startup/notification_consts.h"
#include "core/state/main_thread.h"
#include "core/sync/sync_manager.h"
#include "core/user/user_manager.h"
#include "foundation/events/analytics_event_extension.h"
#include "foundation/events/event_names.h"
#include "foundation/events/event_store.h"
#include "foundation/events/event_store_reactive_extensions.h"
#include "foundation/save_system/persistence_paths.h"
#include "foundation/threading/main_thread_dispatcher.h"
#include "foundation/utility/time_stamp_util.h"
#include "host_link/analytics/analytics_manager.h"
#include "host_link/bridge/bridge_holder.h"
#include "host_link/model/notification.h"
#include "host_link/tasks/task_store.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/world.h"
#include "platform/rx/task_conversions.h"

namespace Mirelo {

using SaveSystem::PersistencePaths;
using Utility::TimeStampUtil;

namespace {

constexpr const char* kPrefix = "[GameManager :] ";

// The services this build has warned about, so a missing one is reported
// once per process rather than at every use.
bool FirstWarningFor(const char* name) {
    // One set serves every GameManager in the process. The lock is needed because Optional can run
    // on several threads, as IsTutorialMode may be asked from any of them.
    static std::mutex mutex;
    static std::set<std::string> warned;
    std::lock_guard lock(mutex);
    // insert tells in .second whether the name was new, so checking and marking are one step: true
    // for the first call with a name, false afterwards.
    return warned.insert(name).second;
}

}  // namespace

GameManager::GameManager() : GameManager(DIContainer::instance()) {}

// The lazies only receive the container here. A service that is not registered shows up at its
// first Value() call, which is where Optional catches it.
GameManager::GameManager(DIContainer& container)
    : _container(container),
      _lazyScreenAspectManager(container),
      _lazyLocalizationManager(container),
      _lazyEventStore(container),
      _lazySceneManager(container),
      _lazySyncManager(container),
      _lazyUserManager(container),
      _lazyTutorialManager(container),
      _lazyPlayerPrefsManager(container),
      _lazyAudioBundleManager(container) {}

// OnDestroy clears the same flag; clearing it here as well covers an object that is destroyed
// without that call.
GameManager::~GameManager() {
    _alive->store(false);
}

// Turns only a missing registration into null. Any other exception from the lookup goes on to the
// caller, and a null that the lookup itself gives is passed on without a warning.
template <class T>
T* GameManager::Optional(Lazy<T>& lazy, const char* name) {
    try {
        return lazy.Value();
    } catch (const DIContainer::KeyNotFoundException&) {
        if (FirstWarningFor(name))
            Engine::Log::Warning(kPrefix + std::string(name) +
                                 " is not in this build; start-up goes on without it");
        return nullptr;
    }
}

// For services that start-up cannot do without. A missing registration leaves as the container's
// own exception, a null service as a logic_error, so the reference returned is always valid.
template <class T>
T& GameManager::Required(Lazy<T>& lazy, const char* name) {
    T* value = lazy.Value();
    if (!value) throw std::logic_error(kPrefix + std::string("the container gave no ") + name);
    return *value;
}

Bridge::Host::IHost& GameManager::Host() {
    // Only a successful lookup is remembered; after a throw the next call tries again. The holder
    // keeps the host, so the pointer is not released here.
    if (!_host) {
        Bridge::BridgeHolder* holder = _container.GetObject<Bridge::BridgeHolder>();
        if (!holder)
            throw std::logic_error(kPrefix + std::string("the container gave no BridgeHolder"));
        _host = &holder->GetHost();
    }
    return *_host;
}

// ---- paths

IGameManager* GameManager::LoadedGameManager() {
    // Without an engine runtime there is no world to search, so this case returns null before the
    // warning.
    if (!Engine::Runtime::TryCurrent()) return nullptr;
    Engine::World& world = Engine::World::Current();
    if (GameManager* real = world.FindObjectOfType<GameManager>()) return real;
    if (IGameManager* standIn = world.FindObjectOfType<IGameManager>()) return standIn;
    Engine::Log::Warning("An instance of GameManager is needed in the scene, but there is none.");
    return nullptr;
}

std::string GameManager::persistentDataPath() {
    return PersistencePaths::PersistentDataPath();
}

std::string GameManager::streamingAssetsPath() {
    return PersistencePaths::StreamingAssetsPath();
}

std::string GameManager::temporaryCachePath() {
    return PersistencePaths::TemporaryCachePath();
}

// ---- tutorial mode

bool GameManager::IsTutorialMode() {
    // Only a finished task that says "not finished" gives true. A missing service, a pending
    // answer and a failed one all give false, so the caller is never held in tutorial mode by an
    // error.
    ITutorialManager* tutorial = Optional(_lazyTutorialManager, "TutorialManager");
    if (!tutorial) return false;
    Async::Task<bool> finished = tutorial->IsFirstHomeTutorialFinished();
    if (!finished.IsCompleted()) {
        // Never wait here: the caller may be the main thread itself.
        Engine::Log::Warning(kPrefix + std::string("the tutorial progress did not answer at once; "
                                                   "counted as not in the tutorial"));
        return false;
    }
    if (finished.IsFaulted()) {
        Engine::Log::Exception(finished.Error(),
                               kPrefix + std::string("the tutorial progress cannot be read; "
                                                     "counted as not in the tutorial"));
        return false;
    }
    return !finished.Result();
}

Rx::Observable<bool> GameManager::IsTutorialModeDidChange() {
    return _isTutorialModeDidChangeSubject;
}

// ---- versions

std::string GameManager::LastActiveVersion() {
    return Required(_lazyPlayerPrefsManager, "PlayerPrefsManager").LastActiveVersion();
}

void GameManager::SetLastActiveVersion(const std::string& version) {
    PlayerPrefsManager& prefs = Required(_lazyPlayerPrefsManager, "PlayerPrefsManager");
    prefs.SetLastActiveVersion(version);
    prefs.Save();
}

int GameManager::ProcessVersion(std::string_view version) {
    // Collects the padded parts as text. "2.10.1" becomes "002", "010" and "001", joined to
    // "002010001" and read as 2010001, so comparing two such numbers compares the versions part by
    // part.
    std::string packed;
    size_t parts = 0;
    bool readable = true;
    size_t begin = 0;
    while (readable) {
        size_t end = version.find('.', begin);
        // After a trailing dot, as in "1.0.", begin equals the length; substr accepts that and
        // gives an empty part, which is then refused.
        std::string_view part = version.substr(
            begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
        int value = 0;
        // from_chars reports bad or too large input through status instead of throwing, and next
        // shows where reading stopped: for "0-beta" it stops at the dash, so the part is refused.
        auto [next, status] = std::from_chars(part.data(), part.data() + part.size(), value);
        // Digits only: no sign, no spaces, nothing after the number.
        readable = !part.empty() && part.front() != '-' && part.front() != '+' &&
                   status == std::errc() && next == part.data() + part.size() && value < 1000 &&
                   ++parts <= 3;
        if (readable) {
            // A value below 1000 has at most three digits, so the padding keeps each part at
            // exactly three: 9 becomes "009" and 0 becomes "000".
            std::string digits = std::to_string(value);
            packed += std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
        }
        if (end == std::string_view::npos) break;
        begin = end + 1;
    }
    // -1 lies below 0, the value of "0.0.0", so an unreadable version sorts before all readable
    // ones and Migrate clears its data.
    if (!readable) {
        Engine::Log::Warning(kPrefix + std::string("the version \"") + std::string(version) +
                             "\" is not up to three numbers below 1000; counted as older "
                             "than every version");
        return -1;
    }
    // At most nine digits, so it fits.
    return std::stoi(packed);
}

// Equality is tested on the texts first, so an unchanged version is never parsed and keeps its
// data even below the limit. Otherwise only fromVersion decides: "2.8.9" is 2008009, below
// 2009000, and clears; "2.9.0" itself does not.
void GameManager::Migrate(const std::string& fromVersion, const std::string& currentVersion) {
    if (fromVersion == currentVersion) return;
    if (ProcessVersion(fromVersion) < ProcessVersion(kMinimumSyncedDataVersion)) {
        // Started, not awaited; it never fails.
        Required(_lazySyncManager, "SyncManager").ClearAllSyncedData().Subscribe();
    }
}

// ---- scene and time

Rx::Observable<Rx::Unit> GameManager::SwitchScene(int scene) {
    ISceneManager* sceneManager = Optional(_lazySceneManager, "SceneManager");
    // An empty observable completes without a value, so a subscriber sees the switch end although
    // no scene changed.
    if (!sceneManager) return Rx::Empty<Rx::Unit>();
    return sceneManager->SwitchScene(scene);
}

void GameManager::Pause() {
    // The scale is set, not counted: whichever of the pause, resume, background and foreground
    // calls came last decides it.
    Engine::Time::SetTimeScale(0);
}

void GameManager::Resume() {
    Engine::Time::SetTimeScale(1);
}

void GameManager::AppDidEnterBackground() {
    Engine::Time::SetTimeScale(0);
    // Pause leaves the frame rate alone; only going to the background lowers it, and
    // AppWillEnterForeground has to raise it again.
    Engine::Runtime::Current().loop().SetTargetFrameRate(kBackgroundFrameRate);
}

void GameManager::AppWillEnterForeground() {
    Engine::Time::SetTimeScale(1);
    Engine::Runtime::Current().loop().SetTargetFrameRate(kForegroundFrameRate);
}

// ---- notifications

void GameManager::ScheduleChestNotification(const SaveSystem::UserSaveData& record) {
    // Both conditions must hold. With 2 keys and a chest 3600 seconds ahead the chest time is
    // used; with no keys, or a time already past, the notification still goes out, but with time
    // 0.
    const bool openable = record.keysLeft >= 1 && TimeStampUtil::GetTimeLeftFromNowInSeconds(
                                                      record.nextChestWithKeyAt) >= 1;
    ScheduleChestNotification(openable ? record.nextChestWithKeyAt : int64_t{0});
}

void GameManager::ScheduleChestNotification(int64_t timestamp) {
    Bridge::Host::IHost& host = Host();
    host.ScheduleNotification(Notification{NotificationConsts::NOTI_ID_CHEST_OPENABLE,
                                           host.GetLocalizedString("notification_chest_title"),
                                           host.GetLocalizedString("notification_chest_content"),
                                           timestamp, std::nullopt});
}

// Works in two units: the check whether the time lies ahead is made in milliseconds, while the
// notification carries seconds. An inhabitant that is already visible gets none.
void GameManager::ScheduleInhabitantNotification(const SaveSystem::UnlockedInhabitantInfo& info) {
    const int64_t visibleSince = TimeStampUtil::ToUnixtime(info.visibleSince, true);
    if (TimeStampUtil::NowInMilliseconds() >= visibleSince) return;
    ILocalizationManager* localization = Optional(_lazyLocalizationManager, "LocalizationManager");
    // Without the localization service the texts come from the host directly,
    // which is where that service takes them from as well.
    auto text = [&](const char* key) {
        return localization ? localization->GetLocalizedString(key)
                            : Host().GetLocalizedString(key);
    };
    // The gid is part of the id, so notifications of different inhabitants have different ids,
    // such as "inhabitant_appear_12".
    Host().ScheduleNotification(Notification{
        std::string(NotificationConsts::NOTI_ID_INHABITANT_APPEAR) + "_" + std::to_string(info.gid),
        text("notification_event_title"), text("notification_event_content"),
        TimeStampUtil::ToUnixtime(info.visibleSince), std::nullopt});
}

// Going from 3 to 8 logs an amount of 5. The subtraction is done in 64 bits, since the difference
// of two int32_t values may not fit in 32.
void GameManager::PublishRewardGet(int32_t current, int32_t target) {
    // The host's pair animates the gem count from `current` to `target`; the
    // amount rewarded is their difference.
    Events::AnalyticsEventExtension::Log(
        Events::AnalyticsEvent("reward_get", {{"reward_name", "gem"},
                                              {"source", "review"},
                                              {"amount", static_cast<int64_t>(target) - current}}),
        &Required(_lazyEventStore, "EventStore"));
}

// ---- life cycle

void GameManager::Awake() {
    // Replaces the singleton's wake: the object is not kept across scene loads.
    Engine::Application& application = Engine::Runtime::Current().application();
    // The paths come first because everything that reads or writes saves later resolves its folder
    // through them.
    PersistencePaths::SetPersistentDataPath(application.persistentDataPath());
    PersistencePaths::SetStreamingAssetsPath(application.streamingAssetsPath());
    PersistencePaths::SetTemporaryCachePath(application.temporaryCachePath());

    DIContainer* container = &_container;
    // The provider captures the container and not this object, so it does not depend on the
    // object's lifetime. It looks the store up at each call and gives null while none is
    // registered.
    Events::AnalyticsEventExtension::SetDefaultStoreProvider(
        [container]() -> std::shared_ptr<Events::EventStore> {
            try {
                // Not owned: the container keeps the store.
                return std::shared_ptr<Events::EventStore>(
                    std::shared_ptr<void>(), container->GetObject<Events::EventStore>());
            } catch (const DIContainer::KeyNotFoundException&) {
                return nullptr;
            }
        });
    // Made here, on the main thread, before any request is posted to it.
    Utility::MainThreadDispatcher::worker();
}

// The order matters: the migration comes before ReadyChain, and the host events are subscribed
// before the chain can report ready. Anything thrown here, for example by Required, skips the
// steps that follow.
void GameManager::Start() {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    // 1: from now on the store follows the host's task lists.
    _container.GetObject<TaskStore>();
    // 2-4.
    if (shaderVariantCollection) shaderVariantCollection->WarmUp();
    runtime.loop().SetTargetFrameRate(kForegroundFrameRate);
    if (colors) colors->Install();
    // 5.
    Host();
    // Host() has just thrown if the container had no holder, so this pointer can be used without
    // another check.
    Bridge::BridgeHolder& holder = *_container.GetObject<Bridge::BridgeHolder>();
    // 6.
    const std::string currentVersion = runtime.application().version();
    // Has to come before ReadyChain: the clear must begin before the local loads, or they would
    // read the old version's records.
    Migrate(LastActiveVersion(), currentVersion);
    // 7.
    SubscribeHostEvents();
    // 8.
    if (IScreenAspectManager* screen = Optional(_lazyScreenAspectManager, "ScreenAspectManager")) {
        screen->BindCallbacks();
        // Remembered so that OnDestroy unbinds only what was bound, also when Start never ran.
        _screenAspectBound = true;
    }
    // 9: not awaited; it holds only what it needs.
    ReadyChain();
    // 10.
    _disposables.Add(holder.GetClient().AddGemsEvent().ObserveOnMainThread().Subscribe(
        [this](const Bridge::Client::VeloClient::AddGemsArgs& gems) {
            PublishRewardGet(gems.current, gems.target);
        }));
}

// The events are raised on the host's thread, so handlers that touch the engine, the services or
// this object move to the main thread first. Capturing this is fine only because _disposables is
// disposed in OnDestroy.
void GameManager::SubscribeHostEvents() {
    using Bridge::Client::VeloClient;
    VeloClient& client = _container.GetObject<Bridge::BridgeHolder>()->GetClient();

    _disposables.Add(client.SetIsStageEvent().ObserveOnMainThread().Subscribe(
        [this](bool value) { SetIsStage(value); }));

    _disposables.Add(client.SetLanguageCodeEvent().ObserveOnMainThread().Subscribe(
        [this](const std::string& code) {
            if (auto* localization = Optional(_lazyLocalizationManager, "LocalizationManager"))
                localization->UpdateCurrentLanguageCode(code);
        }));

    // Each sync runs at once, also while an earlier one still runs.
    _disposables.Add(client.SyncAllEvent()
                         .ObserveOnMainThread()
                         .SelectMany([this](const Rx::Unit&) {
                             // SelectMany ties the sync to this subscription, so disposing it also
                             // lets go of a sync in progress.
                             return Required(_lazySyncManager, "SyncManager").SyncAll();
                         })
                         .Subscribe());

    _disposables.Add(
        client.PauseEvent().ObserveOnMainThread().Subscribe([this](const Rx::Unit&) { Pause(); }));
    _disposables.Add(client.ResumeEvent().ObserveOnMainThread().Subscribe(
        [this](const Rx::Unit&) { Resume(); }));
    _disposables.Add(client.AppWillEnterForegroundEvent().ObserveOnMainThread().Subscribe(
        [this](const Rx::Unit&) { AppWillEnterForeground(); }));
    _disposables.Add(client.AppDidEnterBackgroundEvent().ObserveOnMainThread().Subscribe(
        [this](const Rx::Unit&) { AppDidEnterBackground(); }));

    // SelectMany starts each switch when its event arrives: scenes 1 and 2 requested together both
    // start, the second without waiting for the first.
    _disposables.Add(client.SwitchSceneEvent()
                         .ObserveOnMainThread()
                         .SelectMany([this](int32_t scene) { return SwitchScene(scene); })
                         .Subscribe());

    // On the host's thread: the user store moves the charge to the main
    // thread itself.
    _disposables.Add(client.ConvertToEnergyEvent()
                         .Where([](const std::vector<Task>& tasks) { return !tasks.empty(); })
                         .SelectMany([this](const std::vector<Task>& tasks) {
                             // An empty list has been filtered out before this point, so Charge
                             // always gets at least one task.
                             return Required(_lazyUserManager, "UserManager").Charge(tasks);
                         })
                         .Subscribe());

    // On the main thread, where the progress files are written.
    _disposables.Add(
        client.SetTutorialScriptIsFinishedEvent()
            .ObserveOnMainThread()
            .SelectMany([this](const VeloClient::TutorialScriptArgs& args) {
                ITutorialManager* tutorial = Optional(_lazyTutorialManager, "TutorialManager");
                if (!tutorial) return Rx::Empty<VeloClient::TutorialScriptArgs>();
                // The flag is stored first, and args are sent on only when that task has ended.
                // They are captured by value, as the event's own reference may be gone by then.
                return Rx::FromTask(tutorial->SetScriptIsFinished(args.name, args.isFinished))
                    .Select([args](const Rx::Unit&) { return args; });
            })
            .Subscribe([this](const VeloClient::TutorialScriptArgs& args) {
                ITutorialManager* tutorial = Optional(_lazyTutorialManager, "TutorialManager");
                // Other scripts are stored as well, but only the first home tutorial decides the
                // tutorial mode, so only its flag is passed to listeners.
                if (tutorial && args.name == tutorial->FirstHomeTutorialName())
                    _isTutorialModeDidChangeSubject.OnNext(args.isFinished);
            }));

    _disposables.Add(Required(_lazyUserManager, "UserManager")
                         .UserStatus()
                         .ObserveOnMainThread()
                         .Subscribe([this](const UserManager::Record& record) {
                             // The status can hold a null record, which has no chest time to
                             // schedule.
                             if (record) ScheduleChestNotification(*record);
                         }));

    // The preferences go only once both the synced data and the tutorial
    // progress are gone.
    _disposables.Add(
        client.CleanUserDataEvent()
            .ObserveOnMainThread()
            .SelectMany([this](const Rx::Unit&) {
                // Without a tutorial service this ready-made value takes the place of the reset.
                // Zip needs one value from each side, so with an empty observable the preferences
                // would never be cleared.
                Rx::Observable<Rx::Unit> tutorialReset = Rx::Return(Rx::unit);
                if (auto* tutorial = Optional(_lazyTutorialManager, "TutorialManager"))
                    tutorialReset = Rx::FromTask(tutorial->Reset());
                // Zip gives its pair when both sides have delivered; an error on either side goes
                // past the handler below and leaves the preferences as they are.
                return Required(_lazySyncManager, "SyncManager")
                    .ClearAllSyncedData()
                    .Zip(tutorialReset);
            })
            .Subscribe([this](const std::pair<Rx::Unit, Rx::Unit>&) {
                Required(_lazyPlayerPrefsManager, "PlayerPrefsManager").ClearPlayerPrefs();
            }));

    _disposables.Add(
        Events::EventStoreReactiveExtensions::SubscribeEvent(
            Required(_lazyEventStore, "EventStore"), Events::EventNames::ScheduleInhabitantAppear)
            .ObserveOnMainThread()
            .Subscribe([this](const Events::Event& event) {
                // As gives null when the context holds another type, so a wrongly filled event is
                // logged instead of scheduled.
                if (const auto* info = event.context.As<SaveSystem::UnlockedInhabitantInfo>())
                    ScheduleInhabitantNotification(*info);
                else
                    Engine::Log::Warning(kPrefix +
                                         std::string("ScheduleInhabitantAppear "
                                                     "without an inhabitant: ") +
                                         event.ToString());
            }));
}

// Runs up to its first suspension inside Start and then goes on by itself. After each wait it
// returns to the main thread and checks the flag before it uses a member again; errors end in the
// log, because nobody awaits the task.
Async::Task<> GameManager::ReadyChain() {
    // A copy of the shared pointer, kept by the coroutine, so the flag can still be read when the
    // object no longer exists.
    std::shared_ptr<std::atomic<bool>> alive = _alive;
    const std::string currentVersion = Engine::Runtime::Current().application().version();
    std::exception_ptr error;
    try {
        // Waits for the local loads only. If one fails, the exception leads to the catch below and
        // the host is never told that the module is ready.
        co_await MainThread::WhenEnded(Required(_lazySyncManager, "SyncManager").InitAll());
        co_await MainThread::Switch();
        // OnDestroy may have run during the wait. From here to the next co_await the code stays on
        // the main thread, so one check covers it.
        if (!alive->load()) co_return;
        // The background sync: its errors are nobody's concern here.
        Required(_lazySyncManager, "SyncManager")
            .SyncAll()
            .Subscribe([](const Rx::Unit&) {}, [](const Rx::Error&) {});
        // A missing audio service is skipped, but one whose Init fails stops the chain.
        if (auto* audio = Optional(_lazyAudioBundleManager, "AudioBundleManager"))
            co_await MainThread::WhenEnded(audio->Init());
        co_await MainThread::Switch();
        if (!alive->load()) co_return;
        // Must exist before the ready call, so that analytics logged from then on reach the host.
        _analyticsManager = std::make_unique<Analytics::AnalyticsManager>(
            Host(), Required(_lazyEventStore, "EventStore"));
        Host().ClientDidReady();
        // Comes last on purpose: if the chain stops earlier, the old version stays stored and the
        // next start makes the same migration check again.
        SetLastActiveVersion(currentVersion);
    } catch (...) {
        // The error is kept and logged after the handler. No member is used there, so this also
        // works once the object is gone.
        error = std::current_exception();
    }
    if (error)
        Engine::Log::Exception(error, kPrefix + std::string("start-up stopped before the module "
                                                            "was ready"));
}

// Undoes Awake and Start. The flag goes first, so a suspended ReadyChain stops at its next check;
// then the event handlers end, before the things they use are released.
void GameManager::OnDestroy() {
    _alive->store(false);
    _disposables.Dispose();
    if (_screenAspectBound) {
        if (IScreenAspectManager* screen =
                Optional(_lazyScreenAspectManager, "ScreenAspectManager"))
            screen->UnbindCallbacks();
        _screenAspectBound = false;
    }
    // Ends the forwarding of analytics to the host. The object may not exist at all when the ready
    // chain never got that far.
    _analyticsManager.reset();
    // An empty provider replaces the one from Awake, which held a pointer to a container that may
    // not live much longer.
    Events::AnalyticsEventExtension::SetDefaultStoreProvider({});
}

}  // namespace Mirelo
