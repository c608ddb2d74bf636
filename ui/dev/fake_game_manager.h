// FakeGameManager: the start-up object of development scenes, which run
// without the native host. It wakes like GameManager (the device paths for
// the save system), loads the local state of every store and then syncs with
// the server, passes the host's language codes and completed tasks on, and
// feeds the client its own device metrics as if the host had sent them. The
// service container hands it out as the IGameManager while it is the one
// loaded; it is never in tutorial mode. Key A switches to the Island scene.
//
// Every subscription lasts as long as the object. Main thread only, except
// the charges of completed tasks, which start on the thread they arrive on.
#pragma once

#include <memory>

#include "core/constants/i_game_manager.h"
#include "core/container/lazy.h"
#include "foundation/global/singleton.h"
#include "host_link/bridge/bridge_holder.h"
#include "platform/rx/composite_disposable.h"

namespace Mirelo {

class Colors;
class DIContainer;
class IAudioBundleManager;
class ILocalizationManager;
class ISceneManager;
class IScreenAspectManager;
class SyncManager;
class UserManager;

class FakeGameManager : public Singleton<FakeGameManager>, public IGameManager {
  public:
    // Services come from the process-wide container.
    FakeGameManager();
    // Services come from `container`, which must outlive this.
    explicit FakeGameManager(DIContainer& container);
    ~FakeGameManager() override;

    // Scene settings.
    int FPS = 120;
    float scaleFactor = 1;
    float screenTopPadding = 0;
    float scrennBottomPadding = 0;
    std::shared_ptr<Colors> colors;

    bool IsTutorialMode() override { return false; }
    // Never emits.
    Rx::Observable<bool> IsTutorialModeDidChange() override;

    // Starts the switch without waiting for it.
    void SwitchToIsland();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    Bridge::Client::VeloClient& Client();

    Lazy<IScreenAspectManager> _lazyScreenAspectManager;
    Lazy<Bridge::BridgeHolder> _lazyBridgeHolder;
    Lazy<SyncManager> _lazySyncManager;
    Lazy<UserManager> _lazyUserManager;
    Lazy<ILocalizationManager> _lazyLocalizationManager;
    Lazy<IAudioBundleManager> _lazyAudioBundleManager;
    Lazy<ISceneManager> _lazySceneManager;
    Rx::CompositeDisposable _disposables;
};

}  // namespace Mirelo
