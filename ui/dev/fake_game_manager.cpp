/*
 * Brings up the services of a development scene in a fixed order and ties their streams to one
 * CompositeDisposable. Awake sets the file paths and makes the main-thread dispatcher, so it has
 * to run before Start, which opens the stores and subscribes to the client. Services are taken
 * from the lazy members on use: the bridge is required and throws when absent, while the others go
 * through Optional and their step is skipped. The language and task handlers capture this, so
 * OnDestroy and the destructor both dispose the subscriptions.
 */
#include "ui/dev/fake_game_manager.h"

#include <exception>
#include <string>
#include <vector>

#include "core/container/di_container.h"
#include "core/startup/i_audio_bundle_manager.h"
#include "core/startup/i_localization_manager.h"
#include "core/startup/i_scene_manager.h"
#include "core/startup/i_screen_aspect_manager.h"
#include "core/sync/sync_manager.h"
#include "core/user/user_manager.h"
#include "foundation/save_system/persistence_paths.h"
#include "foundation/threading/main_thread_dispatcher.h"
#include "host_link/model/task.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/input/touch.h"
#include "platform/rx/operators/creation.h"
#include "ui/scenes/mirelo_scene.h"
#include "ui/theme/colors.h"

namespace Mirelo {

namespace {

constexpr const char* kPrefix = "[FakeGameManager] ";

// Rethrows the stored exception to reach its message. A null error, or one not derived from
// std::exception, ends at the fallback text.
std::string Describe(const Rx::Error& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown error";
}

// The service, or null with a warning when this build registers none.
template <class T>
T* Optional(Lazy<T>& lazy, const char* name) {
    try {
        return lazy.Value();
    } catch (const DIContainer::KeyNotFoundException&) {
        // Only an unregistered key is turned into null; any other exception passes on to the
        // caller.
        Engine::Log::Warning(kPrefix + std::string(name) + " is not in this build");
        return nullptr;
    }
}

void LogError(const char* what, const Rx::Error& error) {
    Engine::Log::Error(kPrefix + std::string(what) + ": " + Describe(error));
}

}  // namespace

FakeGameManager::FakeGameManager() = default;

FakeGameManager::FakeGameManager(DIContainer& container)
    : _lazyScreenAspectManager(container),
      _lazyBridgeHolder(container),
      _lazySyncManager(container),
      _lazyUserManager(container),
      _lazyLocalizationManager(container),
      _lazyAudioBundleManager(container),
      _lazySceneManager(container) {}

// Covers an object destroyed without OnDestroy; disposing a second time does nothing.
FakeGameManager::~FakeGameManager() {
    _disposables.Dispose();
}

Rx::Observable<bool> FakeGameManager::IsTutorialModeDidChange() {
    return Rx::Never<bool>();
}

Bridge::Client::VeloClient& FakeGameManager::Client() {
    // A missing registration throws from Value() itself, so Start stops here before it has
    // subscribed to anything.
    Bridge::BridgeHolder* holder = _lazyBridgeHolder.Value();
    if (!holder) throw std::logic_error(kPrefix + std::string("the container gave no bridge"));
    return holder->GetClient();
}

void FakeGameManager::SwitchToIsland() {
    // Each call starts another switch, even while an earlier one is still running.
    if (ISceneManager* scenes = Optional(_lazySceneManager, "SceneManager"))
        _disposables.Add(scenes->SwitchScene(static_cast<int32_t>(MireloScene::Island))
                             .Subscribe([](const Rx::Unit&) {},
                                        [](const Rx::Error& e) { LogError("scene switch", e); }));
}

void FakeGameManager::Awake() {
    Singleton<FakeGameManager>::Awake();
    // The save system reads these before any store touches a file.
    Engine::Application& application = Engine::Runtime::Current().application();
    SaveSystem::PersistencePaths::SetPersistentDataPath(application.persistentDataPath());
    SaveSystem::PersistencePaths::SetStreamingAssetsPath(application.streamingAssetsPath());
    SaveSystem::PersistencePaths::SetTemporaryCachePath(application.temporaryCachePath());
    // Made on the main thread, before any request is posted to it.
    Utility::MainThreadDispatcher::worker();
}

void FakeGameManager::Start() {
    Engine::Runtime::Current().loop().SetTargetFrameRate(FPS);
    Bridge::Client::VeloClient& client = Client();

    // ObserveOnMainThread comes before the filter and the handler, so both run on the main thread.
    _disposables.Add(client.SetLanguageCodeEvent()
                         .ObserveOnMainThread()
                         .Where([](const std::string& code) { return !code.empty(); })
                         .Subscribe([this](const std::string& code) {
                             if (auto* l =
                                     Optional(_lazyLocalizationManager, "LocalizationManager"))
                                 l->UpdateCurrentLanguageCode(code);
                         }));

    // The local state first, so the stores hold their saved records (and the
    // constants their defaults) while the server is still being asked.
    if (SyncManager* sync = Optional(_lazySyncManager, "SyncManager"))
        _disposables.Add(sync->InitAll()
                             .SelectMany([sync](const Rx::Unit&) { return sync->SyncAll(); })
                             .Subscribe([](const Rx::Unit&) {}, [](const Rx::Error&) {}));

    // A failed load is logged and leaves the rest of the start-up running.
    if (IAudioBundleManager* audio = Optional(_lazyAudioBundleManager, "AudioBundleManager"))
        _disposables.Add(audio->Init().ObserveOnMainThread().Subscribe(
            [](const Rx::Unit&) {}, [](const Rx::Error& e) { LogError("audio sets", e); }));

    if (IScreenAspectManager* screen = Optional(_lazyScreenAspectManager, "ScreenAspectManager"))
        screen->BindCallbacks();

    // Without a palette the current Colors instance stays as it is; OnEnable makes this one the
    // instance.
    if (colors) colors->OnEnable();

    // Each arrival charges on its own, on the host's thread; the user store
    // moves the charge to the main thread itself.
    _disposables.Add(
        client.ConvertToEnergyEvent().Subscribe([this](const std::vector<Task>& tasks) {
            // An empty list is passed to Charge too, and a failed charge is logged without ending
            // this subscription, so later arrivals still charge.
            UserManager* user = Optional(_lazyUserManager, "UserManager");
            if (!user) return;
            _disposables.Add(user->Charge(tasks).Subscribe(
                [](const Rx::Unit&) {}, [](const Rx::Error& e) { LogError("charge", e); }));
        }));

    // StoreType{} is the value-initialised store, as no scene setting supplies one.
    client.SetDeviceInfo(
        {scaleFactor, screenTopPadding, scrennBottomPadding, Bridge::Client::StoreType{}});
}

void FakeGameManager::Update() {
    // GetKeyDown holds for the frame of the press, so a held key starts one switch.
    if (Input::Touch::Current().GetKeyDown('a')) SwitchToIsland();
}

void FakeGameManager::OnDestroy() {
    _disposables.Dispose();
}

}  // namespace Mirelo
