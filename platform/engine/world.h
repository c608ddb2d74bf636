// World: the scene graph of one runtime (a Runtime service, reached through
// World::Current()). It owns the scenes, runs the components' life cycle from
// the frame loop's phases and keeps the dispatch lists. Main thread only.
//
// Per frame:
//   FrameStart   pending scene loads and unloads finish, in request order;
//                then pending Starts run
//   FixedUpdate  pending Starts, then FixedUpdate, once per physics step
//   Update       pending Starts, then Update
//   LateUpdate   LateUpdate
//   Cleanup      objects and components marked by Destroy are destroyed, then
//                the memory of everything destroyed this frame is freed
//
// Life cycle (component.h lists the callbacks). An object is live when it is
// active in the hierarchy of a loaded scene. Awake runs when a component is on
// a live object for the first time, OnEnable right after it when the
// component is enabled, and again on every re-enable or reactivation. Start
// runs at the next start point (see above) before the component's first
// FixedUpdate or Update, so a component made during Update starts at the next
// frame, one made during a physics step before the next step or that frame's
// Update. Objects of a scene being built, and of a template being built, wake
// together once the scene has loaded or the template has been placed, parents
// before children.
//
// Destroy marks and takes effect in Cleanup; DestroyImmediate at once. Either
// way: OnDisable for the enabled components of the whole hierarchy, then
// OnDestroy for every component that had Awake (parents before children, in
// component order), then every handle into the hierarchy turns dead. The
// memory stays valid until the end of the frame, so code further up the stack
// that still holds a raw pointer does not crash.
//
// Dispatch lists are never changed while dispatched: a component enabled
// during a pass joins after the pass, a disabled or destroyed one is skipped
// and compacted away in Cleanup. A callback that throws is logged (naming the
// callback, the component type and the object) and the frame goes on.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/frame_loop.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_operation.h"
#include "platform/engine/transform.h"

namespace Engine {

class Runtime;

enum class LoadSceneMode : int {
    // Every other loaded scene is unloaded first; the new one becomes active.
    Single = 0,
    // Loaded beside the others.
    Additive = 1,
};

class World {
  public:
    using SceneLoadedListener = std::function<void(Scene&, LoadSceneMode)>;
    using SceneUnloadedListener = std::function<void(Scene&)>;

    // Removes its listener when destroyed or reset; may outlive the world.
    class ListenerHandle {
      public:
        ListenerHandle() = default;
        ListenerHandle(ListenerHandle&&) noexcept = default;
        ListenerHandle& operator=(ListenerHandle&& o) noexcept;
        ListenerHandle(const ListenerHandle&) = delete;
        ListenerHandle& operator=(const ListenerHandle&) = delete;
        ~ListenerHandle() { Reset(); }
        void Reset();

      private:
        friend class World;
        struct Set;
        ListenerHandle(std::weak_ptr<Set> set, uint64_t id) : _set(std::move(set)), _id(id) {}
        std::weak_ptr<Set> _set;
        uint64_t _id = 0;
    };

    explicit World(Runtime& runtime);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of the current runtime (made on first use).
    static World& Current();
    // The world an object belongs to; null for a component never added.
    static World* Of(Object* obj);

    FrameLoop& loop() const { return *_loop; }

    // Objects. New objects go under `parent`, or become roots of the scene
    // being built (inside a scene builder) or else of the active scene; when
    // no scene is loaded an empty one named "Untitled" is made for them.
    GameObject& CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
    GameObject& CreateGameObject(std::string name, Transform* parent,
                                 std::unique_ptr<Transform> transform,
                                 uint8_t frameCallbacks = detail::kAllFrameLists);
    // Builds the registered template and places its root under `parent` (its
    // local values kept) or as a root. Throws TemplateNotFoundError for an
    // unknown name; a builder's exception propagates after the half-built
    // root has been destroyed.
    GameObject& Instantiate(std::string_view templateName, Transform* parent = nullptr);
    void Destroy(Object* obj);
    void DestroyImmediate(Object* obj);
    // Moves the root of the object's hierarchy into the DontDestroyOnLoad scene.
    void DontDestroyOnLoad(Object* obj);

    // Scenes. Loads and unloads complete at the start of the next frame. An
    // unregistered name, or unloading a scene that is not loaded, logs an
    // error naming the scene and the operation completes with a
    // SceneLoadError.
    SceneOperation LoadSceneAsync(std::string name, LoadSceneMode mode = LoadSceneMode::Additive);
    // The first loaded scene of that name, looked up when the unload runs.
    SceneOperation UnloadSceneAsync(std::string name);
    SceneOperation UnloadSceneAsync(Scene& scene);
    // An empty scene, loaded at once; active when none is.
    Scene& CreateScene(std::string name);
    // Loaded scenes only, the DontDestroyOnLoad scene excluded.
    Scene* GetSceneByName(std::string_view name) const;
    Scene* GetActiveScene() const { return _activeScene; }
    // Refused (logged) for a scene that is not loaded or is DontDestroyOnLoad.
    bool SetActiveScene(Scene& scene);
    int sceneCount() const;
    // In load order; null outside [0, sceneCount).
    Scene* GetSceneAt(int index) const;
    std::vector<Scene*> GetLoadedScenes() const;
    // Made on first use; never unloaded.
    Scene& dontDestroyOnLoadScene();
    // Called after a loaded scene's objects have woken.
    [[nodiscard]] ListenerHandle AddSceneLoadedListener(SceneLoadedListener listener);
    // Called after an unloaded scene's objects have been destroyed.
    [[nodiscard]] ListenerHandle AddSceneUnloadedListener(SceneUnloadedListener listener);

    // The first component of type T in the loaded scenes (the
    // DontDestroyOnLoad scene included): scenes in load order, then roots in
    // sibling order, depth first. Without includeInactive only objects active
    // in the hierarchy count. Objects being destroyed and scenes being
    // unloaded are skipped.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

  private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class Scene;

    struct DispatchList {
        std::vector<Component*> items;
        std::vector<Component*> pending;  // joins items after the pass
        bool dispatching = false;
    };
    struct PendingOp {
        SceneOperation op;
        LoadSceneMode mode = LoadSceneMode::Additive;
        Ref<Scene> target;         // unload by scene; by name when empty
        std::exception_ptr error;  // known to fail when asked
    };

    static bool IsLive(const GameObject& go) {
        return go._activeInHierarchy && !go._destroying && go._scene && go._scene->_loaded;
    }
    template <class T>
    static constexpr bool kSkipsTransform =
        std::is_base_of_v<Component, T> && !std::is_base_of_v<Transform, T> &&
        !std::is_base_of_v<T, Transform>;

    static void CollectSubtree(GameObject& go, std::vector<GameObject*>& out);
    static void RecomputeActive(GameObject& go, bool parentActive);
    void CheckMainThread(const char* what) const;
    GameObject& CreateObject(std::string name, GameObject* parent, Scene* scene,
                             std::unique_ptr<Transform> transform, uint8_t frameCallbacks);
    std::unique_ptr<GameObject> MakeObject(std::string name, std::unique_ptr<Transform> transform,
                                           uint8_t frameCallbacks);
    Scene& TargetScene();
    Scene& NewScene(std::string name);
    std::vector<std::unique_ptr<GameObject>>& OwnerList(GameObject& go);
    void Attach(std::unique_ptr<GameObject> go, GameObject* parent, Scene* scene);
    std::unique_ptr<GameObject> Detach(GameObject& go);
    template <class F>
    void ChangeHierarchy(GameObject& top, F&& mutate);

    // The life cycle.
    void Reconcile(Component& c);
    void ReconcileObjects(const std::vector<GameObject*>& objects);
    // The one place where a component stops living: its object left the
    // active hierarchy or it is being destroyed. Work tied to the
    // component's life (routines) ends here.
    void ComponentLeftActiveHierarchy(Component& c);
    void AddToLists(Component& c);
    void RunPendingStarts();
    template <void (Component::*Callback)()>
    void RunPass(int list, const char* what);
    void LogCallbackError(const Component& c, const char* what);
    template <class F>
    void Invoke(Component& c, const char* what, F&& f);

    void SetComponentEnabled(Component& c, bool value);
    void SetObjectActive(GameObject& go, bool value);
    void AttachComponent(GameObject& go, std::unique_ptr<Component> c, uint8_t frameCallbacks);
    void ReplaceTransform(GameObject& go, std::unique_ptr<Transform> t, uint8_t frameCallbacks);
    void SetParent(Transform& t, Transform* parent, bool worldPositionStays);
    int SiblingIndexOf(GameObject& go);
    void SetSiblingIndex(GameObject& go, int index);
    void NotifyParentChanged(GameObject& go);
    void NotifyChildrenChanged(GameObject& parent);

    void DestroyObjectNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void Bury(std::unique_ptr<Object> obj) { _graveyard.push_back(std::move(obj)); }
    void ProcessDestroyQueue();
    void Compact();
    void FlushGraveyard();

    void ProcessSceneOperations();
    void LoadNow(PendingOp& p);
    void UnloadOp(PendingOp& p);
    void UnloadNow(Scene& scene);
    void DestroySceneObjects(Scene& scene);
    void RemoveScene(Scene& scene);

    template <class T, class Visit>
    bool VisitLoaded(bool includeInactive, Visit& visit) const;
    template <class T, class Visit>
    static bool VisitTree(const GameObject& go, bool includeInactive, Visit& visit);

    Runtime* _runtime;
    FrameLoop* _loop;
    std::vector<std::unique_ptr<Scene>> _scenes;  // load order
    Scene* _activeScene = nullptr;
    Scene* _dontDestroyScene = nullptr;
    std::vector<Scene*> _buildingScenes;
    std::vector<std::unique_ptr<GameObject>> _detached;  // templates being built

    DispatchList _lists[3];  // FixedUpdate, Update, LateUpdate
    bool _listsDirty = false;
    std::vector<Component*> _startQueue;
    std::vector<Ref<Object>> _destroyQueue;
    std::vector<std::unique_ptr<Object>> _graveyard;
    std::vector<PendingOp> _pendingOps;
    int _callbackDepth = 0;

    std::shared_ptr<ListenerHandle::Set> _listeners;
    FrameLoop::HookHandle _hooks[5];
};

template <class T, class Visit>
bool World::VisitTree(const GameObject& go, bool includeInactive, Visit& visit) {
    if (go._destroying || (!includeInactive && !go._activeInHierarchy)) return false;
    const auto& comps = go._components;
    for (size_t i = kSkipsTransform<T> ? 1 : 0; i < comps.size(); ++i)
        if (T* t = detail::ComponentAs<T>(comps[i].get()))
            if (visit(t)) return true;
    for (const auto& child : go._children)
        if (VisitTree<T>(*child, includeInactive, visit)) return true;
    return false;
}

template <class T, class Visit>
bool World::VisitLoaded(bool includeInactive, Visit& visit) const {
    for (const auto& scene : _scenes) {
        if (!scene->_loaded || scene->_unloading) continue;
        for (const auto& root : scene->_roots)
            if (VisitTree<T>(*root, includeInactive, visit)) return true;
    }
    return false;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    auto visit = [&](T* t) {
        found = t;
        return true;
    };
    VisitLoaded<T>(includeInactive, visit);
    return found;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    auto visit = [&](T* t) {
        found.push_back(t);
        return false;
    };
    VisitLoaded<T>(includeInactive, visit);
    return found;
}

// Shorthands on the current world.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Current().FindObjectsOfType<T>(includeInactive);
}
inline SceneOperation LoadSceneAsync(std::string name,
                                     LoadSceneMode mode = LoadSceneMode::Additive) {
    return World::Current().LoadSceneAsync(std::move(name), mode);
}
inline SceneOperation UnloadSceneAsync(std::string name) {
    return World::Current().UnloadSceneAsync(std::move(name));
}
inline SceneOperation UnloadSceneAsync(Scene& scene) {
    return World::Current().UnloadSceneAsync(scene);
}

}  // namespace Engine
