// GameManager: the scene object that starts the module. It sits in the
// module's first scene, which stays loaded while the content scenes come and
// go beside it.
//
// Wake: stores the device's persistent-data, streaming-assets and
// temporary-cache paths for the save system, before any save file is read.
// Start, on the main thread:
//    1. takes the task store, so it follows the host's task lists from now on;
//    2. warms up the shader variants; 3. targets 120 frames per second;
//    4. installs the palette; 5. takes the host bridge;
//    6. migrates from the last active version: synced data of a version
//       below "2.9.0" (or of one that does not read) is cleared;
//    7. subscribes the host events (see Start in the source for the table);
//    8. binds the screen metrics;
//    9. starts the ready chain without waiting for it: the local loads of all
//       stores, a full server sync in the background (errors ignored), the
//       first audio sets, the analytics forwarder, then IHost::ClientDidReady
//       and only then the current version stored as the last active one. A
//       failing local or audio load stops the chain there;
//   10. subscribes the host's add-gems event.
// Every subscription lasts as long as the object. A handler that fails ends
// its own subscription and leaves the others working.
//
// It also schedules the local notifications the host shows ("chest_openable"
// each time the user record is published, "inhabitant_appear_<gid>" for each
// inhabitant that becomes visible later), answers the tutorial-mode query and
// keeps the host's staging-server flag.
//
// The services above core (screen metrics, localization, tutorial) and the
// scene switching and audio are reached through the small interfaces of
// core/startup. A service the build does not register yet is skipped with a
// warning, so the module still reports ready without it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/constants/i_game_manager.h"
#include "core/container/lazy.h"
#include "foundation/global/singleton.h"
#include "foundation/save_system/unlocked_inhabitant_info.h"
#include "foundation/save_system/user_save_data.h"
#include "platform/async/task.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"

namespace Mirelo {

namespace Analytics {
class AnalyticsManager;
}
namespace Bridge::Host {
class IHost;
}
namespace Events {
class EventStore;
}

class DIContainer;
class IAudioBundleManager;
class ILocalizationManager;
class IPaletteAsset;
class ISceneManager;
class IScreenAspectManager;
class IShaderVariantCollection;
class ITutorialManager;
class PlayerPrefsManager;
class SyncManager;
class UserManager;

class GameManager : public Singleton<GameManager>, public IGameManager {
  public:
    static constexpr int kForegroundFrameRate = 120;
    static constexpr int kBackgroundFrameRate = 1;
    // Synced data of an older version than this are dropped at start.
    static constexpr const char* kMinimumSyncedDataVersion = "2.9.0";

    // Services come from the process-wide container.
    GameManager();
    // Services come from `container`, which must outlive this.
    explicit GameManager(DIContainer& container);
    ~GameManager() override;

    // Scene settings; either may be missing.
    std::shared_ptr<IPaletteAsset> colors;
    std::shared_ptr<IShaderVariantCollection> shaderVariantCollection;

    // The start-up object the scenes hold: this type's instance when one is
    // loaded, else any loaded component that stands in for it by
    // implementing IGameManager (a development scene's); null, with a
    // warning, when there is none.
    static IGameManager* LoadedGameManager();

    // The device folders stored at wake (the save system's own record of them).
    static std::string persistentDataPath();
    static std::string streamingAssetsPath();
    static std::string temporaryCachePath();

    // IGameManager. True while "Tutorial_1" has not finished; any thread,
    // never waits. A tutorial engine that is missing or cannot read its
    // progress counts as not in the tutorial.
    bool IsTutorialMode() override;
    // The finished flag the host reports for "Tutorial_1", on the main
    // thread; no replay.
    Rx::Observable<bool> IsTutorialModeDidChange() override;

    bool isStage() const { return _isStage.load(); }
    void SetIsStage(bool value) { _isStage.store(value); }

    // "0.0.0" when never stored. Setting saves the preferences at once.
    std::string LastActiveVersion();
    void SetLastActiveVersion(const std::string& version);

    // Nothing when the two are equal; otherwise starts clearing the synced
    // data, without waiting, when `fromVersion` is older than "2.9.0".
    void Migrate(const std::string& fromVersion, const std::string& currentVersion);
    // The dot-separated numbers, each written with at least three digits and
    // joined: "2.9.0" gives 2009000, "2.10.1" 2010001. A text that is not one
    // to three decimal numbers each below 1000 logs a warning and gives -1.
    static int ProcessVersion(std::string_view version);

    // Ends when the switch has.
    Rx::Observable<Rx::Unit> SwitchScene(int scene);

    // Game time stops; starts again.
    void Pause();
    void Resume();
    // Game time stops and the frame rate drops to 1; both come back.
    void AppDidEnterBackground();
    void AppWillEnterForeground();

    // The chest notification for a user record: timed for the next chest when
    // keys wait and that time is at least a second ahead, else with time 0.
    void ScheduleChestNotification(const SaveSystem::UserSaveData& record);
    // "chest_openable" with the host's texts, at `timestamp` (Unix seconds).
    void ScheduleChestNotification(int64_t timestamp);
    // "inhabitant_appear_<gid>" at visibleSince, when that lies ahead.
    void ScheduleInhabitantNotification(const SaveSystem::UnlockedInhabitantInfo& info);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    // The bridge's host, taken on first use.
    Bridge::Host::IHost& Host();
    void SubscribeHostEvents();
    Async::Task<> ReadyChain();
    void PublishRewardGet(int32_t current, int32_t target);
    // The service, or null with a warning when the build registers none.
    template <class T>
    T* Optional(Lazy<T>& lazy, const char* name);
    template <class T>
    T& Required(Lazy<T>& lazy, const char* name);

    DIContainer& _container;
    Rx::Subject<bool> _isTutorialModeDidChangeSubject;
    Bridge::Host::IHost* _host = nullptr;
    std::atomic<bool> _isStage{false};
    Lazy<IScreenAspectManager> _lazyScreenAspectManager;
    Lazy<ILocalizationManager> _lazyLocalizationManager;
    Lazy<Events::EventStore> _lazyEventStore;
    Lazy<ISceneManager> _lazySceneManager;
    Lazy<SyncManager> _lazySyncManager;
    Lazy<UserManager> _lazyUserManager;
    Lazy<ITutorialManager> _lazyTutorialManager;
    Lazy<PlayerPrefsManager> _lazyPlayerPrefsManager;
    Lazy<IAudioBundleManager> _lazyAudioBundleManager;
    std::unique_ptr<Analytics::AnalyticsManager> _analyticsManager;
    Rx::CompositeDisposable _disposables;
    // Cleared at destruction, so a ready chain still running stops touching
    // this object.
    std::shared_ptr<std::atomic<bool>> _alive = std::make_shared<std::atomic<bool>>(true);
    bool _screenAspectBound = false;
};

}  // namespace Mirelo
