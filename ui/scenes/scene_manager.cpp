/*
 * Turns scene requests into switches that run one after another. A valid request reaches Enqueue
 * on the main thread, Start calls RunSwitch, and RunSwitch puts the host calls around LoadScene;
 * when it ends, a continuation settles the waiters and StartNext takes up what waited. The members
 * _switching, _waiting and _currentScene have no lock, which is why requests move to the main
 * thread before touching them. RunSwitch and LoadScene hold their own copy of _alive, since the
 * manager can be destroyed while they wait.
 */
#include "ui/scenes/scene_manager.h"

#include <utility>

#include "core/container/di_container.h"
#include "foundation/events/event.h"
#include "foundation/events/event_names.h"
#include "foundation/events/event_store.h"
#include "host_link/bridge/bridge_holder.h"
#include "platform/assets/resources.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/world.h"
#include "platform/rx/task_conversions.h"
#include "ui/views/ui_view_scene_model.h"

namespace Mirelo {

namespace {

constexpr const char* kPrefix = "[SceneManager :] ";

DIContainer& Resolve(DIContainer* container) {
    return container ? *container : DIContainer::instance();
}

// Keeps just the pointer. The container is asked when the producer is called, so the BridgeHolder
// must be registered by then, not when the manager is built.
Lazy<Bridge::Host::IHost>::Producer HostOf(DIContainer* container) {
    return [container]() -> Bridge::Host::IHost* {
        return &Resolve(container).GetObject<Bridge::BridgeHolder>()->GetHost();
    };
}

Lazy<Events::EventStore>::Producer EventStoreOf(DIContainer* container) {
    return [container] { return Resolve(container).GetObject<Events::EventStore>(); };
}

void RefuseNumber(int32_t number) {
    Engine::Log::Error(std::string(kPrefix) + "scene " + std::to_string(number) +
                       " is not a content scene; the switch is refused");
}

}  // namespace

SceneManager::SceneManager() : _lazyHost(HostOf(nullptr)), _lazyEventStore(EventStoreOf(nullptr)) {}

SceneManager::SceneManager(DIContainer& container)
    : _lazyHost(HostOf(&container)), _lazyEventStore(EventStoreOf(&container)) {}

// The flag is cleared first, so a switch or a posted request that wakes later stops before it
// touches a member.
SceneManager::~SceneManager() {
    *_alive = false;
    _sceneReady.Dispose();
}

// ---- requests

Async::Task<> SceneManager::SwitchScene(MireloScene scene) {
    // A cast can put any int32 into the enum, 7 for instance, so the value is checked here too. A
    // refused one gives a completed task, not a failed one.
    if (!MireloScenes::FromNumber(static_cast<int32_t>(scene))) {
        RefuseNumber(static_cast<int32_t>(scene));
        return Async::Task<>::CompletedTask();
    }
    Async::TaskCompletionSource<> waiter;
    // Taken before the waiter is moved away in the branch below.
    Async::Task<> task = waiter.task();
    if (Engine::Runtime::Current().loop().IsMainThread()) {
        Enqueue(scene, std::move(waiter));
    } else {
        Rx::Scheduler::PostToMainThread([this, alive = _alive, scene, waiter] {
            if (*alive) Enqueue(scene, waiter);
        });
    }
    return task;
}

Rx::Observable<Rx::Unit> SceneManager::SwitchScene(int32_t scene) {
    // Defer holds the request back until someone subscribes, and each subscription makes its own.
    // A refused number and a failed switch both end the stream without a value.
    return Rx::Defer([this, scene]() -> Rx::Observable<Rx::Unit> {
        std::optional<MireloScene> target = MireloScenes::FromNumber(scene);
        if (!target) {
            RefuseNumber(scene);
            return Rx::Empty<Rx::Unit>();
        }
        return Rx::FromTask(SwitchScene(*target))
            .Catch([scene](const Rx::Error& error) -> Rx::Observable<Rx::Unit> {
                Engine::Log::Exception(error, std::string(kPrefix) + "switch to scene " +
                                                  std::to_string(scene) + " failed");
                return Rx::Empty<Rx::Unit>();
            });
    });
}

void SceneManager::Enqueue(MireloScene scene, Async::TaskCompletionSource<> waiter) {
    if (!_switching) {
        Start(Request{scene, {std::move(waiter)}});
        StartNext();
        return;
    }
    // There is one waiting slot. With Home loading, a request for Island and then one for History
    // leave a single request for History with two waiters, and Island is not loaded.
    if (_waiting) {
        _waiting->scene = scene;
        _waiting->waiters.push_back(std::move(waiter));
    } else {
        _waiting = Request{scene, {std::move(waiter)}};
    }
}

void SceneManager::StartNext() {
    // A request for the scene already shown ends in Start without setting _switching, hence the
    // loop. The slot is emptied before Start, so a request made meanwhile finds it free.
    while (_waiting && !_switching) {
        Request next = std::move(*_waiting);
        _waiting.reset();
        Start(std::move(next));
    }
}

void SceneManager::Start(Request request) {
    if (_currentScene == MireloScenes::Name(request.scene)) {
        // Already shown: nothing to switch.
        for (auto& waiter : request.waiters)
            waiter.TrySetResult();
        return;
    }
    // Set before RunSwitch is called, so a request made from one of its host or bus calls waits
    // instead of starting alongside.
    _switching = true;
    Async::Task<> run = RunSwitch(request.scene);
    // The waiters travel in the lambda and are settled even when the manager is gone. While that
    // happens _switching is still true, so a new request goes into the waiting slot, which
    // StartNext then empties.
    run.ContinueWith(
        [this, alive = _alive, waiters = std::move(request.waiters)](const Async::Task<>& done) {
            std::exception_ptr error = done.Error();
            for (const auto& waiter : waiters) {
                if (error)
                    waiter.TrySetException(error);
                else
                    waiter.TrySetResult();
            }
            if (!*alive) return;
            _switching = false;
            StartNext();
        });
}

// ---- the switch

Async::Task<> SceneManager::RunSwitch(MireloScene scene) {
    auto alive = _alive;
    Bridge::Host::IHost& host = *_lazyHost;
    if (!_currentScene.empty()) host.SetBottomPanelVisibility(false);
    host.SceneWillLoad(static_cast<int32_t>(scene));

    std::exception_ptr loadError;
    try {
        co_await LoadScene(std::string(MireloScenes::Name(scene)));
    } catch (...) {
        // Kept for later, so the host calls below also follow a failed load; the rethrow at the
        // end makes the task fail.
        loadError = std::current_exception();
    }
    if (!*alive) co_return;

    // The scene actually shown: the new one, or the old one when the load
    // did not succeed.
    std::optional<MireloScene> shown = MireloScenes::FromName(_currentScene);
    // With Home shown and Island lacking its model, _currentScene is still "Home", so the host
    // gets true and number 0. An empty name gives no scene, which is unequal to Home, so the panel
    // stays hidden.
    host.SetBottomPanelVisibility(shown == MireloScene::Home);
    if (shown) host.SceneDidLoad(static_cast<int32_t>(*shown));
    if (loadError) std::rethrow_exception(loadError);
}

Async::Task<> SceneManager::LoadScene(std::string sceneName) {
    auto alive = _alive;
    PublishSceneWillChange();
    if (!_currentScene.empty())
        co_await Rx::ToTask(Rx::Timer(kCoverSeconds, Rx::Scheduler::RealTime()));
    if (!*alive) co_return;

    Engine::SceneOperation load =
        Engine::LoadSceneAsync(sceneName, Engine::LoadSceneMode::Additive);
    std::exception_ptr loadError;
    try {
        co_await load.ToTask();
    } catch (...) {
        // Held back because _alive has to be checked on both outcomes before a member is used.
        loadError = std::current_exception();
    }
    if (!*alive) co_return;
    if (loadError) {
        Engine::Log::Error(std::string(kPrefix) + "Load scene " + sceneName +
                           " failed: " + Engine::Log::Describe(loadError));
        PublishSceneDidChange();
        std::rethrow_exception(loadError);
    }

    Utility::UIViewSceneModel* model = nullptr;
    // The old scene is still loaded, so its model can be among the candidates; the name picks out
    // the new one.
    for (auto* candidate : Engine::FindObjectsOfType<Utility::UIViewSceneModel>()) {
        if (candidate->SceneName() == sceneName) {
            model = candidate;
            break;
        }
    }
    if (!model) {
        Engine::Log::Error("Load scene " + sceneName + " failed. Can not find scene model.");
        PublishSceneDidChange();
        // Unloads exactly the scene this operation loaded, where UnloadScene would go by name.
        if (Engine::Scene* loaded = load.scene()) co_await Unload(*loaded);
        co_return;
    }

    // Setting the slot drops the previous switch's subscription, so a late signal from an older
    // model publishes nothing. It is set before the old scene's unload because the new model may
    // report ready during that wait.
    _sceneReady.Set(model->SceneReady().Take(1).Subscribe([this, alive](const Rx::Unit&) {
        if (*alive) PublishSceneDidChange();
    }));
    std::string newScene = model->SceneName();

    if (!_currentScene.empty()) {
        try {
            co_await UnloadScene(_currentScene);
        } catch (...) {
            Engine::Log::Exception(std::current_exception(),
                                   std::string(kPrefix) + "unloading " + _currentScene);
        }
        if (!*alive) co_return;
    }
    // Changed last, so the early exits above leave the old name in place for RunSwitch to report.
    _currentScene = std::move(newScene);
}

Async::Task<> SceneManager::UnloadScene(std::string sceneName) {
    co_await Engine::UnloadSceneAsync(std::move(sceneName)).ToTask();
    Assets::Resources::UnloadUnusedAssets();
}

// Unlike UnloadScene, this logs a failed unload and goes on, so the assets are released and the
// switch still ends normally.
Async::Task<> SceneManager::Unload(Engine::Scene& scene) {
    // The scene is gone once the unload has run.
    std::string name = scene.name();
    try {
        co_await Engine::UnloadSceneAsync(scene).ToTask();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(),
                               std::string(kPrefix) + "unloading " + name);
    }
    Assets::Resources::UnloadUnusedAssets();
}

// ---- bus

void SceneManager::PublishSceneWillChange() {
    if (Events::EventStore* store = _lazyEventStore.Value())
        store->Publish(Events::Event{Events::EventNames::SceneWillChange, {}, {}});
}

void SceneManager::PublishSceneDidChange() {
    if (Events::EventStore* store = _lazyEventStore.Value())
        store->Publish(Events::Event{Events::EventNames::SceneDidChange, {}, {}});
}

}  // namespace Mirelo
