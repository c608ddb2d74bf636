// SceneManager: shows one content scene at a time (Home, Island or History)
// beside the module's first scene, which stays loaded.
//
// A switch, on the main thread:
//   - the bottom panel is hidden when a content scene is shown; the host is
//     told the new scene will load; "SceneWillChange" goes on the bus (the
//     transition overlay opens on it);
//   - when a content scene is shown, 0.33 s of real time let the overlay
//     cover the screen; the new scene loads additively; its scene model (the
//     first live UIViewSceneModel of that name) is found; the old scene is
//     unloaded and assets no scene uses any more are released;
//   - the host's bottom panel is shown with Home only, and the host is told
//     the scene has loaded.
// "SceneDidChange" is published when the new scene model first reports
// ready; the switch does not wait for it.
//
// A switch that cannot show its scene (no scene model of its name, or a
// loader error) publishes "SceneDidChange" so the overlay closes, unloads
// what it loaded, keeps the current scene, and gives the host the bottom
// panel and the scene-loaded call of the scene actually shown (no loaded
// call when none is). A failed unload of the old scene is logged and the
// switch completes for the new one.
//
// Switches run one at a time: a request made during a switch waits; a newer
// waiting request replaces an older one (both end with the switch that
// runs); a request for the scene that is shown when it would start is
// dropped; a number outside 0 to 2 is refused with a logged error. Requests
// made off the main thread start there.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/container/lazy.h"
#include "core/startup/i_scene_manager.h"
#include "platform/async/task.h"
#include "platform/rx/observable.h"
#include "platform/rx/serial_disposable.h"
#include "ui/scenes/mirelo_scene.h"

namespace Mirelo::Bridge::Host {
class IHost;
}
namespace Mirelo::Events {
class EventStore;
}
namespace Engine {
class Scene;
}

namespace Mirelo {

class DIContainer;

class SceneManager : public ISceneManager {
  public:
    // Real seconds the overlay gets to cover the screen before a load.
    static constexpr double kCoverSeconds = 0.33;

    // Services come from the process-wide container.
    SceneManager();
    // Services come from `container`, which must outlive this.
    explicit SceneManager(DIContainer& container);
    ~SceneManager() override;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Ends when the switch that shows the scene has, also when the request
    // was replaced by a newer one (it ends with that one) or dropped (at
    // once). Fails with the loader's error.
    Async::Task<> SwitchScene(MireloScene scene);
    // ISceneManager: the host's switch. Never fails: a failed switch is
    // logged, so later switches still run.
    Rx::Observable<Rx::Unit> SwitchScene(int32_t scene) override;

    // The bus events, the load, the scene-model lookup and the unload of the
    // old scene, without the host calls. Bypasses the one-at-a-time rule:
    // switches go through SwitchScene.
    Async::Task<> LoadScene(std::string sceneName);
    // Unloads the first loaded scene of that name, then releases the assets
    // no loaded scene uses.
    static Async::Task<> UnloadScene(std::string sceneName);

    // The content scene shown; empty until the first switch has completed.
    const std::string& currentScene() const { return _currentScene; }
    // A switch is running.
    bool isSwitching() const { return _switching; }

  private:
    struct Request {
        MireloScene scene;
        std::vector<Async::TaskCompletionSource<>> waiters;
    };

    void Enqueue(MireloScene scene, Async::TaskCompletionSource<> waiter);
    void StartNext();
    void Start(Request request);
    Async::Task<> RunSwitch(MireloScene scene);
    static Async::Task<> Unload(Engine::Scene& scene);
    void PublishSceneDidChange();
    void PublishSceneWillChange();

    // Null before the first switch has completed.
    std::string _currentScene;
    Lazy<Bridge::Host::IHost> _lazyHost;
    Lazy<Events::EventStore> _lazyEventStore;

    bool _switching = false;
    std::optional<Request> _waiting;
    // The scene model's ready signal of the last switch.
    Rx::SerialDisposable _sceneReady;
    // Checked by a switch after every wait: the manager may be gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Mirelo
