#include "ui/routing/scene_router_context.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_operation.h"
#include "platform/engine/world.h"
#include "platform/rx/scheduler.h"

namespace Tavrinex::Navigation {

namespace {
constexpr const char* kPrefix = "[SceneRouterContext] ";
}

SceneRouterContext::SceneRouterContext(std::string sceneName) : _sceneName(std::move(sceneName)) {
    // The completions below are delivered through the main-thread queue.
    if (Engine::Runtime::TryCurrent()) Rx::Detail::CurrentSchedulerCore();
}

SceneRouterContext::~SceneRouterContext() = default;

std::shared_ptr<IRouterContext> SceneRouterContext::CreateNextContext(
    const std::string& identifier) {
    return std::make_shared<SceneRouterContext>(identifier);
}

Rx::Observable<IRouterPtr> SceneRouterContext::WillAttachRouter(IRouterPtr router) {
    return Rx::Return(std::move(router));
}

Rx::Observable<IRouterPtr> SceneRouterContext::AttachRouter(IRouterPtr router) {
    auto self = shared_from_this();
    return LoadSceneAsyncIfNeeded().Select([self, router](bool loaded) {
        if (!loaded) throw std::runtime_error(kLoadSceneFailedMessage);
        IRouterPtr previous = self->_currentRouter;
        self->_routers.push_back(router);
        self->_currentRouter = router;
        try {
            PutUnderTopScene(*router);
        } catch (...) {
            // A router without a view never attached: undo its registration,
            // and let the scene go when nothing else holds it.
            self->_routers.pop_back();
            self->_currentRouter = self->_routers.empty() ? nullptr : previous;
            if (self->_routers.empty()) self->UnloadScene();
            throw;
        }
        return router;
    });
}

Rx::Observable<IRouterPtr> SceneRouterContext::DidAttachRouter(IRouterPtr router) {
    if (router) PutUnderTopScene(*router);
    return Rx::Return(std::move(router));
}

void SceneRouterContext::DetachRouter(IRouterPtr router) {
    auto it = std::find(_routers.begin(), _routers.end(), router);
    if (it == _routers.end()) throw std::invalid_argument(kRouterNotFoundMessage);
    // Clearing the router's context may drop the last other owner of this one.
    std::shared_ptr<SceneRouterContext> keepAlive = weak_from_this().lock();
    Engine::GameObject* view = nullptr;
    try {
        view = router->GetViewObject();
    } catch (...) {
        Engine::Log::Exception(
            std::current_exception(),
            std::string(kPrefix) + "no view to destroy for a router of " + _sceneName);
    }
    // Off the list before the view goes: the view's own callbacks may hand
    // over another result, and that must not detach the router again.
    router->setContext(nullptr);
    _routers.erase(it);
    const bool wasLast = _routers.empty();
    if (view) Engine::Object::DestroyImmediate(view);
    // A router that attached meanwhile keeps the scene.
    if (!wasLast || !_routers.empty()) return;

    _currentRouter = nullptr;
    UnloadScene();
}

void SceneRouterContext::DetachAll() {
    // A view's own callbacks may detach routers of the list meanwhile.
    std::vector<IRouterPtr> attached(_routers.rbegin(), _routers.rend());
    for (const IRouterPtr& router : attached)
        if (std::find(_routers.begin(), _routers.end(), router) != _routers.end())
            DetachRouter(router);
}

void SceneRouterContext::UnloadScene() {
    // A context without a scene never loaded one.
    if (_sceneName.empty()) return;
    std::weak_ptr<SceneRouterContext> weak = weak_from_this();
    Engine::UnloadSceneAsync(_sceneName).OnCompleted([weak](const Engine::SceneOperation& op) {
        if (!op.succeeded())
            Engine::Log::Exception(
                op.error(), std::string(kPrefix) + "unloading " + op.sceneName() + " failed");
        // Completions run on the main thread. The routers are gone either
        // way, so the visit is over.
        if (auto self = weak.lock()) self->_unloadSceneCompleteSubject.OnNext(Rx::unit);
    });
}

bool SceneRouterContext::IsNeedLoadScene() const {
    if (_sceneName.empty()) return false;
    Engine::World& world = Engine::World::Current();
    Engine::Scene* last = world.GetSceneAt(world.sceneCount() - 1);
    return !last || last->name() != _sceneName;
}

Rx::Observable<bool> SceneRouterContext::LoadSceneAsyncIfNeeded() {
    if (!IsNeedLoadScene()) return Rx::Return(true);
    Engine::SceneOperation op = Engine::LoadSceneAsync(_sceneName, Engine::LoadSceneMode::Additive);
    std::weak_ptr<SceneRouterContext> weak = weak_from_this();
    return Rx::Create<bool>([op](const Rx::Observer<bool>& observer) {
               op.OnCompleted([observer](const Engine::SceneOperation& done) {
                   if (!done.succeeded())
                       Engine::Log::Exception(done.error(), std::string(kPrefix) + "loading " +
                                                                done.sceneName() + " failed");
                   observer.OnNext(done.succeeded());
                   observer.OnCompleted();
               });
           })
        .ObserveOnMainThread()
        .Do([weak](bool loaded) {
            if (!loaded) return;
            if (auto self = weak.lock()) self->_loadSceneCompleteSubject.OnNext(Rx::unit);
        });
}

Engine::Transform* SceneRouterContext::GetTopSceneRootTransform() {
    Engine::World& world = Engine::World::Current();
    Engine::Scene* last = world.GetSceneAt(world.sceneCount() - 1);
    if (!last) return nullptr;
    std::vector<Engine::GameObject*> roots = last->GetRootGameObjects();
    return roots.empty() ? nullptr : &roots.front()->transform();
}

void SceneRouterContext::PutUnderTopScene(IRouter& router) {
    Engine::GameObject* view = router.GetViewObject();
    if (!view) return;
    Engine::Transform* top = GetTopSceneRootTransform();
    // A found view may be that root itself, or lie below it already.
    if (top && top->IsChildOf(view->transform())) return;
    view->transform().SetParent(top, true);
}

}  // namespace Tavrinex::Navigation
