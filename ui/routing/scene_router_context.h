// SceneRouterContext: binds routers to one scene. The scene is loaded
// additively when a router attaches and it is not the last loaded scene,
// and unloaded once the last router has detached; attached views are put
// under the first root object of the last loaded scene. currentRouter names
// the router that attached last while any is attached. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/transform.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"
#include "platform/rx/unit.h"
#include "ui/routing/i_router_context.h"

namespace Tavrinex::Navigation {

class SceneRouterContext : public IRouterContext,
                           public std::enable_shared_from_this<SceneRouterContext> {
  public:
    static constexpr const char* kLoadSceneFailedMessage = "load scene failed, not generate view!!";
    static constexpr const char* kRouterNotFoundMessage = "Router can not be found";

    explicit SceneRouterContext(std::string sceneName);
    ~SceneRouterContext() override;

    using IRouterContext::AttachRouter;

    std::string contextId() const override { return _sceneName; }
    IRouterPtr currentRouter() const override { return _currentRouter; }
    void setCurrentRouter(IRouterPtr router) override { _currentRouter = std::move(router); }
    // A new context for the scene named `identifier`.
    std::shared_ptr<IRouterContext> CreateNextContext(const std::string& identifier) override;
    // Gives the router at once.
    Rx::Observable<IRouterPtr> WillAttachRouter(IRouterPtr router) override;
    // Loads the scene when needed, then lists the router, makes it current
    // and puts its view under the top scene's first root. Fails with
    // kLoadSceneFailedMessage when the load failed; when the view cannot be
    // made the router is taken off again (the last one out unloads the
    // scene) and the stream fails with that error.
    Rx::Observable<IRouterPtr> AttachRouter(IRouterPtr router) override;
    // Puts the view under the top scene's first root again.
    Rx::Observable<IRouterPtr> DidAttachRouter(IRouterPtr router) override;
    // Destroys the router's view and clears its context; the last one out
    // unloads the scene. std::invalid_argument for a router not attached.
    void DetachRouter(IRouterPtr router) override;
    // Detaches every router still attached, newest first, for a flow that
    // nobody will finish: routers and their context hold each other, so a
    // flow dropped half-way would otherwise never be freed.
    void DetachAll();

    // One value per scene load (unload) this context started; no replay.
    Rx::Observable<Rx::Unit> LoadSceneCompleteEvent() const { return _loadSceneCompleteSubject; }
    Rx::Observable<Rx::Unit> UnloadSceneCompleteEvent() const {
        return _unloadSceneCompleteSubject;
    }

    // False for an empty scene name; else whether the last loaded scene is
    // not this one.
    bool IsNeedLoadScene() const;
    bool IsEmpty() const { return _routers.empty(); }
    // True at once when no load is needed; else starts the load now and
    // gives true once it has finished, false (logged) when it failed.
    Rx::Observable<bool> LoadSceneAsyncIfNeeded();
    // The first root object's transform of the last loaded scene; null when
    // there is none.
    static Engine::Transform* GetTopSceneRootTransform();

  private:
    static void PutUnderTopScene(IRouter& router);
    // Starts the unload; UnloadSceneCompleteEvent emits when it has finished.
    void UnloadScene();

    IRouterPtr _currentRouter;
    std::string _sceneName;
    std::vector<IRouterPtr> _routers;
    Rx::Subject<Rx::Unit> _loadSceneCompleteSubject;
    Rx::Subject<Rx::Unit> _unloadSceneCompleteSubject;
};

}  // namespace Tavrinex::Navigation
