/*
 * Runs the scene graph: it owns scenes and objects, delivers their life-cycle callbacks, and
 * carries out destruction and scene loading. Frame hooks drive it, with queued scene operations at
 * frame start, then starts and update passes, and the destroy queue at cleanup. Changes of
 * activity, enabling, parent or scene end in Reconcile, which decides on Awake, OnEnable and
 * OnDisable from each component's flags. Callbacks can re-enter these methods, so loops walk
 * copied pointers, flags are read again after a callback, and the graveyard of removed objects is
 * flushed only when no callback is running.
 */
#include "platform/engine/world.h"

#include <algorithm>
#include <stdexcept>

#include "platform/async/routine_runner.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_registry.h"
#include "platform/engine/template_registry.h"

namespace Engine {

namespace {

constexpr int kCleanupOrder = 1000;  // after every other module's cleanup work
// Callbacks that keep making objects while they are destroyed could loop for
// ever; after this many rounds the rest is released without callbacks.
constexpr int kMaxDestroyRounds = 16;

// The world being torn down, so World::Current() inside an OnDestroy during
// teardown finds it instead of building a fresh one.
World* g_tearingDown = nullptr;

}  // namespace

// Handles reach this set through a weak pointer, so one that outlives the world finds nothing to
// remove. Ids are drawn from one counter for both lists and start at 1, which leaves 0 free to
// mean no listener.
struct World::ListenerHandle::Set {
    uint64_t nextId = 1;
    std::vector<std::pair<uint64_t, SceneLoadedListener>> loaded;
    std::vector<std::pair<uint64_t, SceneUnloadedListener>> unloaded;
};

World::ListenerHandle& World::ListenerHandle::operator=(ListenerHandle&& o) noexcept {
    if (this != &o) {
        // Removes the listener held so far; otherwise it would stay registered with no handle left
        // to remove it.
        Reset();
        _set = std::move(o._set);
        _id = o._id;
        o._id = 0;
    }
    return *this;
}

void World::ListenerHandle::Reset() {
    if (auto set = _set.lock()) {
        // A handle does not record which kind of listener it holds. Trying both lists is enough,
        // since an id occurs in at most one of them.
        std::erase_if(set->loaded, [&](const auto& e) { return e.first == _id; });
        std::erase_if(set->unloaded, [&](const auto& e) { return e.first == _id; });
    }
    _set.reset();
    _id = 0;
}

// ---------------------------------------------------------------------------
// Construction and frame hooks

World::World(Runtime& runtime)
    : _runtime(&runtime),
      _loop(&runtime.loop()),
      _listeners(std::make_shared<ListenerHandle::Set>()) {
    // Scene operations come before the starts, so components woken by a load get Start in this
    // same hook.
    _hooks[0] = _loop->AddHook(Phase::FrameStart, [this] {
        ProcessSceneOperations();
        RunPendingStarts();
    });
    // A component enters the frame lists only after Start. Running the starts ahead of each step
    // lets one enabled since the last start point take part in it.
    _hooks[1] = _loop->AddHook(Phase::FixedUpdate, [this] {
        RunPendingStarts();
        RunPass<&Component::FixedUpdate>(0, "FixedUpdate");
    });
    _hooks[2] = _loop->AddHook(Phase::Update, [this] {
        RunPendingStarts();
        RunPass<&Component::Update>(1, "Update");
    });
    // There is no start point here, so a component first enabled during Update is still in the
    // start queue and not in this list.
    _hooks[3] = _loop->AddHook(Phase::LateUpdate,
                               [this] { RunPass<&Component::LateUpdate>(2, "LateUpdate"); });
    _hooks[4] = _loop->AddHook(
        Phase::Cleanup,
        [this] {
            // The order matters: destroying makes list entries stale, compacting drops those raw
            // pointers, and only then may the objects behind them be released.
            ProcessDestroyQueue();
            Compact();
            FlushGraveyard();
        },
        kCleanupOrder);
}

World::~World() {
    // Restored at the end, so one world's teardown can run inside another's.
    World* previous = g_tearingDown;
    g_tearingDown = this;
    // Hooks go first, so the loop cannot call into a world that is partly gone.
    for (auto& hook : _hooks)
        hook.Reset();
    // Waiting operations are dropped without Complete or Fail, so their callbacks do not run.
    _pendingOps.clear();

    // Everything goes as by DestroyImmediate, callbacks included.
    for (int round = 0; round < kMaxDestroyRounds; ++round) {
        // Pointers are collected first because destroying a root removes it from the list being
        // walked. Objects in _detached belong to no scene and need their own loop.
        std::vector<GameObject*> roots;
        for (auto& scene : _scenes)
            for (auto& root : scene->_roots)
                roots.push_back(root.get());
        for (auto& go : _detached)
            roots.push_back(go.get());
        // Each round also picks up what the callbacks of the round before created; an empty round
        // ends the work early.
        if (roots.empty()) break;
        for (GameObject* root : roots)
            if (!root->_destroyed) DestroyObjectNow(*root);
    }
    // Whatever callbacks kept recreating goes without them.
    for (auto& scene : _scenes) {
        for (auto& root : scene->_roots)
            Bury(std::move(root));
        scene->_roots.clear();
    }
    for (auto& go : _detached)
        Bury(std::move(go));
    _detached.clear();
    for (auto& scene : _scenes)
        Bury(std::move(scene));
    _scenes.clear();
    _activeScene = _dontDestroyScene = nullptr;

    // These lists hold raw component pointers, so they are emptied before the graveyard releases
    // the components.
    for (auto& list : _lists) {
        list.items.clear();
        list.pending.clear();
    }
    _startQueue.clear();
    _destroyQueue.clear();
    _graveyard.clear();
    g_tearingDown = previous;
}

// Asks the runtime for an existing world, then considers one being torn down, and has the runtime
// provide a new one only when both fail.
World& World::Current() {
    Runtime& rt = Runtime::Current();
    if (World* w = rt.FindService<World>()) return *w;
    // The runtime is compared too, so a world being torn down does not answer for a different
    // runtime.
    if (g_tearingDown && g_tearingDown->_runtime == &rt) return *g_tearingDown;
    return rt.Service<World>();
}

// Callers run this ahead of their changes, so a call from the wrong thread throws with nothing
// altered.
void World::CheckMainThread(const char* what) const {
    if (!_loop->IsMainThread())
        throw std::logic_error(std::string("Engine::World::") + what +
                               " must be called on the main thread");
}

// ---------------------------------------------------------------------------
// Objects and hierarchy

std::unique_ptr<GameObject> World::MakeObject(std::string name,
                                              std::unique_ptr<Transform> transform,
                                              uint8_t frameCallbacks) {
    // Without a given transform a plain one is made. The callback bits describe the transform
    // passed in, so they are cleared along with it.
    if (!transform) {
        transform = std::make_unique<Transform>();
        frameCallbacks = 0;
    }
    std::unique_ptr<GameObject> go(new GameObject(*this, std::move(name)));
    transform->_gameObject = go.get();
    transform->_frameCallbacks = frameCallbacks;
    go->_transform = transform.get();
    // The transform is component 0 from the start; ReplaceTransform relies on finding it in that
    // slot.
    go->_components.push_back(std::move(transform));
    return go;
}

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
    return CreateGameObject(std::move(name), parent, nullptr, 0);
}

GameObject& World::CreateGameObject(std::string name, Transform* parent,
                                    std::unique_ptr<Transform> transform, uint8_t frameCallbacks) {
    CheckMainThread("CreateGameObject");
    GameObject* parentGo = parent ? parent->_gameObject : nullptr;
    if (parentGo && parentGo->_destroyed) {
        Log::Error("CreateGameObject: the parent of '" + name +
                   "' has been destroyed; the object is made as a root instead.");
        parentGo = nullptr;
    }
    return CreateObject(std::move(name), parentGo, nullptr, std::move(transform), frameCallbacks);
}

GameObject& World::CreateObject(std::string name, GameObject* parent, Scene* scene,
                                std::unique_ptr<Transform> transform, uint8_t frameCallbacks) {
    auto owned = MakeObject(std::move(name), std::move(transform), frameCallbacks);
    GameObject& go = *owned;
    // A parent decides the scene, even over one passed in, so a subtree never spans two scenes. A
    // root uses the given scene, or TargetScene when there is none.
    if (parent)
        scene = parent->_scene;
    else if (!scene)
        scene = &TargetScene();
    Attach(std::move(owned), parent, scene);
    // Settled before the liveness test and the callbacks, so Awake already sees the right active
    // state.
    go._activeInHierarchy = go._activeSelf && (!parent || parent->_activeInHierarchy);
    if (IsLive(go)) ReconcileObjects({&go});
    // Awake or OnEnable may have destroyed the parent in the meantime, so it is checked again.
    if (parent && !parent->_destroyed) NotifyChildrenChanged(*parent);
    return go;
}

// Prefers the scene whose builder is running, the innermost when builds nest, so objects made by a
// builder land in its own scene. Next comes the active scene; with neither, an empty loaded scene
// is created and made active.
Scene& World::TargetScene() {
    if (!_buildingScenes.empty()) return *_buildingScenes.back();
    if (_activeScene) return *_activeScene;
    Scene& scene = NewScene("Untitled");
    scene._loaded = true;
    _activeScene = &scene;
    return scene;
}

Scene& World::NewScene(std::string name) {
    // Scene's constructor is private and World is its friend, which is why make_unique cannot be
    // used here.
    _scenes.push_back(std::unique_ptr<Scene>(new Scene(*this, std::move(name))));
    return *_scenes.back();
}

// Must match the choice of list in Attach: children are owned by their parent, roots by their
// scene, and objects with neither by _detached. The object's links therefore have to be still the
// old ones when it is looked up for removal.
std::vector<std::unique_ptr<GameObject>>& World::OwnerList(GameObject& go) {
    if (go._parent) return go._parent->_children;
    if (go._scene) return go._scene->_roots;
    return _detached;
}

// Takes ownership and sets the scene for the whole subtree, but leaves active flags and life-cycle
// callbacks to the caller. The object is appended, so it becomes the last sibling.
void World::Attach(std::unique_ptr<GameObject> owned, GameObject* parent, Scene* scene) {
    GameObject& go = *owned;
    go._parent = parent;
    if (parent)
        parent->_children.push_back(std::move(owned));
    else if (scene)
        scene->_roots.push_back(std::move(owned));
    else
        _detached.push_back(std::move(owned));
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    for (GameObject* o : subtree) {
        o->_scene = scene;
        // Whatever joins a hierarchy that is going goes with it.
        if (parent && parent->_destroying) o->_destroying = true;
    }
    // World values cached in this subtree were derived from the previous parent.
    go._transform->MarkWorldDirty();
}

// Hands ownership to the caller and clears the parent link, while _scene keeps its old value until
// an Attach replaces it. Null means the object was not in the list its links point to.
std::unique_ptr<GameObject> World::Detach(GameObject& go) {
    auto& list = OwnerList(go);
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &go; });
    if (it == list.end()) return nullptr;
    // Ownership is moved out before the erase, which would otherwise delete the object along with
    // its slot.
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    go._parent = nullptr;
    return owned;
}

// Parents come before their children, in sibling order. Callers that walk the result therefore run
// callbacks from the top down.
void World::CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (auto& child : go._children)
        CollectSubtree(*child, out);
}

// Leaves the children's own _activeSelf alone, so switching a parent off and on again brings back
// exactly those that were active before.
void World::RecomputeActive(GameObject& go, bool parentActive) {
    go._activeInHierarchy = parentActive && go._activeSelf;
    for (auto& child : go._children)
        RecomputeActive(*child, go._activeInHierarchy);
}

// Notes which objects of the subtree are live, applies the change, and reconciles only those whose
// liveness flipped. Moving an active object between two active parents in one loaded scene flips
// none, so neither OnDisable nor OnEnable runs.
template <class F>
void World::ChangeHierarchy(GameObject& top, F&& mutate) {
    std::vector<GameObject*> objects;
    CollectSubtree(top, objects);
    std::vector<char> wasLive(objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
        wasLive[i] = IsLive(*objects[i]);
    mutate();
    RecomputeActive(top, !top._parent || top._parent->_activeInHierarchy);
    std::vector<GameObject*> changed;
    for (size_t i = 0; i < objects.size(); ++i)
        if (IsLive(*objects[i]) != static_cast<bool>(wasLive[i])) changed.push_back(objects[i]);
    ReconcileObjects(changed);
}

void World::SetObjectActive(GameObject& go, bool value) {
    CheckMainThread("SetActive");
    if (go._destroyed || go._activeSelf == value) return;
    ChangeHierarchy(go, [&] { go._activeSelf = value; });
}

void World::SetParent(Transform& t, Transform* parent, bool worldPositionStays) {
    CheckMainThread("SetParent");
    GameObject& go = *t._gameObject;
    GameObject* newParent = parent ? parent->_gameObject : nullptr;
    if (go._destroyed || newParent == go._parent) return;
    if (go._destroying) {
        Log::Error("SetParent: '" + go._name + "' is being destroyed and cannot be moved.");
        return;
    }
    if (newParent) {
        if (newParent->_destroyed || newParent->_destroying) {
            Log::Error("SetParent: cannot move '" + go._name + "' under '" + newParent->_name +
                       "', which is being destroyed.");
            return;
        }
        // Walks up from the new parent; meeting the moved object means the move would close a
        // loop. With B under A, moving A under B visits B and then A, and is refused. Moving A
        // under itself is caught on the first step.
        for (GameObject* g = newParent; g; g = g->_parent) {
            if (g == &go) {
                Log::Error("SetParent: cannot make '" + go._name +
                           "' a child of itself or of its descendant '" + newParent->_name + "'.");
                return;
            }
        }
    }
    Vector3 worldPosition, worldScale;
    Quaternion worldRotation;
    // Read before the move, while the old parent chain is still in place.
    if (worldPositionStays) {
        worldPosition = t.position();
        worldRotation = t.rotation();
        worldScale = t.lossyScale();
    }
    GameObject* oldParent = go._parent;
    // An object that becomes a root stays in its scene. TargetScene serves only objects in no
    // scene, such as a child that a template builder moves out while its root is still unplaced.
    Scene* scene = newParent ? newParent->_scene : (go._scene ? go._scene : &TargetScene());
    // The local values are corrected inside the change, so OnEnable and OnDisable, which run after
    // it, see the final position.
    ChangeHierarchy(go, [&] {
        Attach(Detach(go), newParent, scene);
        if (!worldPositionStays) return;
        if (newParent) {
            const Transform& p = *newParent->_transform;
            Vector3 ps = p.lossyScale();
            // Makes local scale times parent scale equal the old world scale: a world scale of 3
            // under a parent of 2 becomes 1.5. A parent scale of 0 cannot be divided out, so the
            // world value is kept as it is.
            auto divide = [](float v, float by) { return by != 0 ? v / by : v; };
            t._localPosition = p.InverseTransformPoint(worldPosition);
            t._localRotation = p.rotation().inverse() * worldRotation;
            t._localScale = {divide(worldScale.x, ps.x), divide(worldScale.y, ps.y),
                             divide(worldScale.z, ps.z)};
        } else {
            t._localPosition = worldPosition;
            t._localRotation = worldRotation;
            t._localScale = worldScale;
        }
        t.MarkWorldDirty();
    });
    // A callback run by the change may have destroyed the object, and then nobody is told about
    // the move.
    if (go._destroyed) return;
    NotifyParentChanged(go);
    if (oldParent && !oldParent->_destroyed) NotifyChildrenChanged(*oldParent);
    if (newParent && !newParent->_destroyed) NotifyChildrenChanged(*newParent);
}

int World::SiblingIndexOf(GameObject& go) {
    auto& list = OwnerList(go);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &go) return static_cast<int>(i);
    return 0;
}

void World::SetSiblingIndex(GameObject& go, int index) {
    CheckMainThread("SetSiblingIndex");
    if (go._destroyed) return;
    auto& list = OwnerList(go);
    int current = SiblingIndexOf(go);
    // The list contains the object itself, so its size is at least 1 and the upper bound cannot
    // fall below 0.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == current) return;
    std::unique_ptr<GameObject> owned = std::move(list[current]);
    // The index means the position after removal. Moving a in a, b, c, d to 2 leaves b, c, d and
    // then gives b, c, a, d.
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, std::move(owned));
    if (go._parent) NotifyChildrenChanged(*go._parent);
}

// Tells the whole subtree, since the chain of ancestors changed for the descendants too.
// Components that are not enabled at that moment are skipped, and both conditions are read just
// before each call because an earlier callback may have changed them.
void World::NotifyParentChanged(GameObject& go) {
    std::vector<GameObject*> objects;
    CollectSubtree(go, objects);
    std::vector<Component*> comps;
    for (GameObject* o : objects) {
        comps.clear();
        for (auto& c : o->_components)
            comps.push_back(c.get());
        for (Component* c : comps)
            if (!c->_destroyed && c->_enableCalled)
                Invoke(*c, "OnTransformParentChanged", [c] { c->OnTransformParentChanged(); });
    }
}

// Tells the parent's own enabled components only, not those of its ancestors. The pointers are
// copied first, as a callback may add or remove components.
void World::NotifyChildrenChanged(GameObject& parent) {
    std::vector<Component*> comps;
    for (auto& c : parent._components)
        comps.push_back(c.get());
    for (Component* c : comps)
        if (!c->_destroyed && c->_enableCalled)
            Invoke(*c, "OnTransformChildrenChanged", [c] { c->OnTransformChildrenChanged(); });
}

// ---------------------------------------------------------------------------
// Components and the life cycle

void World::AttachComponent(GameObject& go, std::unique_ptr<Component> owned,
                            uint8_t frameCallbacks) {
    CheckMainThread("AddComponent");
    Component& c = *owned;
    c._gameObject = &go;
    c._frameCallbacks = frameCallbacks;
    // The component already exists at this point, so it is retired like a destroyed one, with its
    // flag set and its id released. It never woke, so no callbacks are due.
    if (go._destroyed) {
        Log::Error("AddComponent<" + TypeName(typeid(c)) + ">: '" + go._name +
                   "' has been destroyed; the component is discarded.");
        c._destroyed = true;
        c.ReleaseId();
        Bury(std::move(owned));
        return;
    }
    go._components.push_back(std::move(owned));
    // On a live object Awake and OnEnable run here, before AddComponent returns; Start waits for
    // the next start point.
    Reconcile(c);
}

void World::ReplaceTransform(GameObject& go, std::unique_ptr<Transform> owned,
                             uint8_t frameCallbacks) {
    CheckMainThread("AddComponent");
    Transform& fresh = *owned;
    Transform& old = *go._transform;
    fresh._gameObject = &go;
    fresh._frameCallbacks = frameCallbacks;
    if (go._destroyed) {
        fresh._destroyed = true;
        fresh.ReleaseId();
        Bury(std::move(owned));
        return;
    }
    // Copies while the old transform is still installed. The call is virtual, so a subclass can
    // take over more than the local values.
    fresh.CopyFrom(old);
    std::unique_ptr<Component> oldOwned = std::move(go._components[0]);
    go._components[0] = std::move(owned);
    go._transform = &fresh;
    // The fresh transform starts out dirty, so the MarkWorldDirty in CopyFrom returns before it
    // reaches the children. They are marked here because they may hold values cached under the old
    // transform.
    for (auto& child : go._children)
        child->_transform->MarkWorldDirty();

    // The old transform goes as a destroyed component does.
    old._destroying = true;
    ComponentLeftActiveHierarchy(old);
    // With _destroying set, Reconcile can neither wake nor enable the old transform; it can only
    // run the OnDisable that is due.
    Reconcile(old);
    if (old._awoken && !old._destroyCalled) {
        old._destroyCalled = true;
        Invoke(old, "OnDestroy", [&] { old.OnDestroy(); });
    }
    old._destroyed = true;
    old.ReleaseId();
    _listsDirty = true;
    Bury(std::move(oldOwned));
    // The new transform wakes only after the old one has had its last callback.
    Reconcile(fresh);
}

void World::SetComponentEnabled(Component& c, bool value) {
    CheckMainThread("SetEnabled");
    if (c._destroyed || c._enabled == value) return;
    if (c._gameObject && &c == c._gameObject->_transform) {
        Log::Error("SetEnabled: the Transform of '" + c._gameObject->_name +
                   "' cannot be disabled.");
        return;
    }
    c._enabled = value;
    // Disabling a component does not stop its routines; that happens in
    // ComponentLeftActiveHierarchy, which this path does not call.
    if (c._gameObject) Reconcile(c);
}

// Has to be called from inside a catch block, because it reads the exception being handled.
void World::LogCallbackError(const Component& c, const char* what) {
    Log::Exception(std::current_exception(), std::string(what) + " of " + TypeName(typeid(c)) +
                                                 " on '" + c._gameObject->_name + "'");
}

// Runs one callback so that its exception is logged and goes no further, which lets the remaining
// components get their turn. The depth count keeps FlushGraveyard from releasing objects while a
// callback that may still use them is on the stack.
template <class F>
void World::Invoke(Component& c, const char* what, F&& f) {
    ++_callbackDepth;
    try {
        f();
    } catch (...) {
        LogCallbackError(c, what);
    }
    --_callbackDepth;
}

// Brings one component's callbacks in line with its state. Each step re-reads
// the state, because any callback may change it (and may have run the other
// steps itself through a nested change).
void World::Reconcile(Component& c) {
    if (c._destroyed) return;
    GameObject& go = *c._gameObject;
    if (!c._awoken && !c._destroying && IsLive(go)) {
        // Set before the call, so a nested Reconcile started from within Awake cannot run it a
        // second time.
        c._awoken = true;
        Invoke(c, "Awake", [&] { c.Awake(); });
        if (c._destroyed) return;
    }
    // Computed after Awake, which may have disabled the component, deactivated the object or begun
    // its destruction. In each of these cases OnEnable is skipped.
    bool shouldBeEnabled = c._awoken && c._enabled && !c._destroying && IsLive(go);
    if (shouldBeEnabled && !c._enableCalled) {
        c._enableCalled = true;
        Invoke(c, "OnEnable", [&] { c.OnEnable(); });
        // OnEnable may have switched its own component off again. The nested Reconcile has then
        // already run OnDisable, so nothing may be queued here.
        if (c._destroyed || !c._enableCalled) return;
        // A component that has started goes straight back to the frame lists. A new one waits for
        // Start first, and _startQueued prevents a second entry when it is disabled and enabled
        // again before that.
        if (c._started) {
            AddToLists(c);
        } else if (!c._startQueued) {
            c._startQueued = true;
            _startQueue.push_back(&c);
        }
    } else if (!shouldBeEnabled && c._enableCalled) {
        // The entry in the frame lists is only made stale here. RunPass skips it, and Compact
        // removes it if the component is still disabled by then.
        c._enableCalled = false;
        _listsDirty = true;
        Invoke(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void World::ReconcileObjects(const std::vector<GameObject*>& objects) {
    std::vector<Component*> comps;
    for (GameObject* go : objects) {
        if (go->_destroyed) continue;
        // Copied because Awake may add components to this object. Those are reconciled by
        // AttachComponent and need no place in this loop.
        comps.clear();
        for (auto& c : go->_components)
            comps.push_back(c.get());
        for (Component* c : comps) {
            if (c->_destroyed) continue;
            // Routines stop before OnDisable runs. Liveness is read again for each component,
            // since the callback of a previous one may have changed it.
            if (!IsLive(*go)) ComponentLeftActiveHierarchy(*c);
            Reconcile(*c);
        }
    }
}

void World::ComponentLeftActiveHierarchy(Component& c) {
    // Looked up, not made: no runner means no routines (and during teardown
    // the runner may already be gone).
    if (auto* runner = _runtime->FindService<Async::RoutineRunner>()) runner->StopAll(c.key());
}

void World::AddToLists(Component& c) {
    // Bits 0, 1 and 2 stand for the FixedUpdate, Update and LateUpdate lists. With callbacks 011
    // and lists 001 the result is 010, so only the Update list gains an entry and none is doubled.
    uint8_t missing = c._frameCallbacks & ~c._inLists;
    for (int i = 0; i < 3; ++i) {
        uint8_t bit = static_cast<uint8_t>(1u << i);
        if (!(missing & bit)) continue;
        c._inLists |= bit;
        // While a pass walks this list, the newcomer goes to pending and takes part from the next
        // pass on.
        DispatchList& list = _lists[i];
        (list.dispatching ? list.pending : list.items).push_back(&c);
    }
}

void World::RunPendingStarts() {
    if (_startQueue.empty()) return;
    // Components queued by these Starts wait for the next start point.
    std::vector<Component*> batch;
    batch.swap(_startQueue);
    for (Component* c : batch) {
        // Cleared before the checks, so a component skipped here can be queued again by its next
        // OnEnable.
        c->_startQueued = false;
        if (c->_destroyed || c->_started || !c->_enableCalled) continue;
        c->_started = true;
        Invoke(*c, "Start", [c] { c->Start(); });
        // Start may have disabled or destroyed its own component, which must then stay out of the
        // frame lists.
        if (!c->_destroyed && c->_enableCalled) AddToLists(*c);
    }
}

template <void (Component::*Callback)()>
void World::RunPass(int index, const char* what) {
    DispatchList& list = _lists[index];
    // Remembered because a callback can run a nested pass. Only the outermost pass may merge
    // pending into items; the inner one would otherwise change the list that the outer one is
    // walking.
    bool wasDispatching = list.dispatching;
    list.dispatching = true;
    // Indexing (not iterators), with the count fixed up front: nothing is
    // appended to `items` during the pass, and entries only ever go stale.
    const size_t count = list.items.size();
    ++_callbackDepth;
    for (size_t i = 0; i < count; ++i) {
        Component* c = list.items[i];
        // A component disabled or destroyed earlier in this pass still has its entry, so its state
        // is checked right before the call.
        if (!c->_enableCalled || c->_destroyed) continue;
        try {
            (c->*Callback)();
        } catch (...) {
            LogCallbackError(*c, what);
        }
    }
    --_callbackDepth;
    list.dispatching = wasDispatching;
    if (!list.dispatching && !list.pending.empty()) {
        list.items.insert(list.items.end(), list.pending.begin(), list.pending.end());
        list.pending.clear();
    }
}

// ---------------------------------------------------------------------------
// Destruction

void World::Destroy(Object* obj) {
    if (!obj) return;
    CheckMainThread("Destroy");
    // Only flags and queues the target. It stays usable until the cleanup phase, where
    // ProcessDestroyQueue runs the callbacks, and the flag keeps a repeated Destroy from queuing
    // it twice.
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        if (go->_destroyed || go->_destroyPending || go->_destroying) return;
        go->_destroyPending = true;
        // The queue holds a Ref and not a pointer, because the object may be gone through
        // DestroyImmediate or a scene unload before cleanup comes.
        _destroyQueue.emplace_back(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (c->_destroyed || c->_destroyPending || c->_destroying) return;
        if (c->_gameObject && c == c->_gameObject->_transform) {
            Log::Error("Destroy: the Transform of '" + c->_gameObject->_name +
                       "' cannot be destroyed on its own; destroy the GameObject instead.");
            return;
        }
        c->_destroyPending = true;
        _destroyQueue.emplace_back(c);
    } else if (auto* s = dynamic_cast<Scene*>(obj)) {
        Log::Error("Destroy: scene '" + s->_name + "' cannot be destroyed; unload it instead.");
    }
}

void World::DestroyImmediate(Object* obj) {
    if (!obj) return;
    CheckMainThread("DestroyImmediate");
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyObjectNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (c->_gameObject && c == c->_gameObject->_transform) {
            Log::Error("DestroyImmediate: the Transform of '" + c->_gameObject->_name +
                       "' cannot be destroyed on its own; destroy the GameObject instead.");
            return;
        }
        DestroyComponentNow(*c);
    } else if (auto* s = dynamic_cast<Scene*>(obj)) {
        Log::Error("DestroyImmediate: scene '" + s->_name +
                   "' cannot be destroyed; unload it instead.");
    }
}

// Works in three steps: OnDisable for what was live, OnDestroy for what ever woke, then detaching,
// flagging and burying the subtree. Callbacks may change the hierarchy in the first two steps, so
// the subtree is collected again for each step. The object leaves its owner's list only in the
// last step, so callbacks still find it in place.
void World::DestroyObjectNow(GameObject& go) {
    if (go._destroying || go._destroyed) return;
    std::vector<GameObject*> objects;
    CollectSubtree(go, objects);
    std::vector<GameObject*> wereLive;
    for (GameObject* o : objects) {
        // Liveness is read before the flag is set: the flag is what makes the object count as no
        // longer live, and so makes Reconcile call OnDisable.
        if (IsLive(*o)) wereLive.push_back(o);
        o->_destroying = true;
    }
    // OnDisable (and the end of everything tied to the components' life).
    ReconcileObjects(wereLive);
    if (go._destroyed) return;

    // OnDestroy, for everything now in the hierarchy that woke.
    objects.clear();
    // Includes children that OnDisable callbacks added and leaves out those they removed.
    CollectSubtree(go, objects);
    std::vector<Component*> comps;
    for (GameObject* o : objects) {
        o->_destroying = true;
        comps.clear();
        for (auto& c : o->_components)
            comps.push_back(c.get());
        for (Component* c : comps) {
            // A component that never woke gets no OnDestroy, so Awake and OnDestroy stay paired.
            // _destroyCalled prevents a second call, for instance when the component was already
            // being destroyed on its own.
            if (c->_destroyed || !c->_awoken || c->_destroyCalled) continue;
            c->_destroyCalled = true;
            Invoke(*c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    }
    if (go._destroyed) return;

    // Remembered here because Detach clears the link.
    GameObject* parent = go._parent;
    std::unique_ptr<GameObject> owned = Detach(go);
    objects.clear();
    CollectSubtree(go, objects);
    // The whole subtree is flagged and its ids released before burial, so the descendants count as
    // destroyed together with the root.
    for (GameObject* o : objects) {
        for (auto& c : o->_components) {
            c->_destroyed = true;
            c->ReleaseId();
        }
        o->_destroyed = true;
        o->ReleaseId();
    }
    _listsDirty = true;
    if (owned) Bury(std::move(owned));
    // A parent that is going as well is not told, since its own destruction is under way.
    if (parent && !parent->_destroying && !parent->_destroyed) NotifyChildrenChanged(*parent);
}

void World::DestroyComponentNow(Component& c) {
    if (c._destroyed || c._destroying) return;
    // Set first, so a DestroyImmediate from this component's own callbacks returns at once, and
    // Reconcile below can only disable.
    c._destroying = true;
    ComponentLeftActiveHierarchy(c);
    Reconcile(c);  // OnDisable when it was enabled
    // OnDisable may have destroyed the whole object and this component with it; the remaining
    // steps are then already done.
    if (c._destroyed) return;
    if (c._awoken && !c._destroyCalled) {
        c._destroyCalled = true;
        Invoke(c, "OnDestroy", [&] { c.OnDestroy(); });
        if (c._destroyed) return;
    }
    auto& comps = c._gameObject->_components;
    auto it =
        std::find_if(comps.begin(), comps.end(), [&](const auto& p) { return p.get() == &c; });
    if (it == comps.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    comps.erase(it);
    c._destroyed = true;
    c.ReleaseId();
    _listsDirty = true;
    Bury(std::move(owned));
}

void World::ProcessDestroyQueue() {
    // Destroy calls made by OnDestroy callbacks here still count as this frame's.
    for (int round = 0; round < kMaxDestroyRounds && !_destroyQueue.empty(); ++round) {
        // Swapped out so that Destroy calls from callbacks fill a new queue for the next round.
        // Whatever is still queued after the last round stays for the next cleanup.
        std::vector<Ref<Object>> batch;
        batch.swap(_destroyQueue);
        for (const auto& ref : batch) {
            // Null when the object was destroyed after it was queued, for example as a child of an
            // earlier entry.
            Object* obj = ref.Get();
            if (!obj) continue;
            if (auto* go = dynamic_cast<GameObject*>(obj))
                DestroyObjectNow(*go);
            else if (auto* c = dynamic_cast<Component*>(obj))
                DestroyComponentNow(*c);
        }
    }
}

void World::Compact() {
    if (!_listsDirty) return;
    _listsDirty = false;
    for (int i = 0; i < 3; ++i) {
        uint8_t bit = static_cast<uint8_t>(1u << i);
        // The list bit is cleared together with the entry. If it stayed set, AddToLists would take
        // the component as present when it is enabled again, and it would get no more frame
        // callbacks.
        std::erase_if(_lists[i].items, [bit](Component* c) {
            if (c->_enableCalled && !c->_destroyed) return false;
            c->_inLists &= static_cast<uint8_t>(~bit);
            return true;
        });
    }
    // Disabled components may stay in the start queue, because RunPendingStarts skips them;
    // destroyed ones must leave before they are released.
    std::erase_if(_startQueue, [](Component* c) { return c->_destroyed; });
}

void World::FlushGraveyard() {
    if (_callbackDepth > 0 || _graveyard.empty()) return;
    // Forces the compaction, so the dispatch items and the start queue hold no pointer to a
    // component about to be released.
    _listsDirty = true;
    Compact();
    std::vector<std::unique_ptr<Object>> dead;
    // Emptied through a local vector, so a destructor that buries something more adds it to a
    // fresh graveyard and not to the vector being cleared.
    dead.swap(_graveyard);
    dead.clear();
}

void World::DontDestroyOnLoad(Object* obj) {
    if (!obj) return;
    CheckMainThread("DontDestroyOnLoad");
    GameObject* go = dynamic_cast<GameObject*>(obj);
    // A component stands for the object it sits on.
    if (auto* c = dynamic_cast<Component*>(obj)) go = c->_gameObject;
    if (!go) {
        Log::Error("DontDestroyOnLoad needs a game object or a component.");
        return;
    }
    if (go->_destroyed || go->_destroying) return;
    // The whole hierarchy moves with its root, because a scene owns only roots and a child belongs
    // to its parent's scene.
    GameObject* root = go;
    while (root->_parent)
        root = root->_parent;
    Scene& target = dontDestroyOnLoadScene();
    if (root->_scene == &target) return;
    // An object that was live stays live in the target scene, so it gets no OnDisable and OnEnable
    // for the move.
    ChangeHierarchy(*root, [&] { Attach(Detach(*root), nullptr, &target); });
}

GameObject& World::Instantiate(std::string_view templateName, Transform* parent) {
    CheckMainThread("Instantiate");
    TemplateRegistry::Builder builder = TemplateRegistry::Find(templateName);
    if (!builder) throw TemplateNotFoundError(templateName);
    GameObject* parentGo = parent ? parent->_gameObject : nullptr;
    if (parentGo && parentGo->_destroyed) {
        Log::Error("Instantiate: the parent given for template '" + std::string(templateName) +
                   "' has been destroyed; the instance is made as a root instead.");
        parentGo = nullptr;
    }
    auto owned = MakeObject(std::string(templateName), nullptr, 0);
    GameObject& root = *owned;
    // Tells afterwards whether the builder destroyed its own root.
    Ref<GameObject> rootRef(&root);
    Attach(std::move(owned), nullptr, nullptr);  // in no scene while it is built
    try {
        builder(root);
    } catch (...) {
        // Removes the half-built instance, unless the builder already has, and passes the
        // builder's own exception on to the caller.
        if (rootRef) DestroyObjectNow(root);
        throw;
    }
    if (!rootRef)
        throw std::runtime_error("The builder of template '" + std::string(templateName) +
                                 "' destroyed the instance's root.");
    // A builder may have placed the root itself, for instance with SetParent; it is then left
    // where it is, and the given parent is not used.
    if (!root._scene && !root._parent) {
        Scene* scene = parentGo ? parentGo->_scene : &TargetScene();
        // Only here does the finished tree become live, so its components wake together, parents
        // before children.
        ChangeHierarchy(root, [&] { Attach(Detach(root), parentGo, scene); });
        if (parentGo && !parentGo->_destroyed) NotifyChildrenChanged(*parentGo);
    }
    return root;
}

// ---------------------------------------------------------------------------
// Scenes

SceneOperation World::LoadSceneAsync(std::string name, LoadSceneMode mode) {
    CheckMainThread("LoadSceneAsync");
    PendingOp p{SceneOperation(SceneOperationKind::Load, name), mode, {}, nullptr};
    // The error is logged at once but only stored in the pending entry. ProcessSceneOperations
    // reports it in a later frame, which gives the caller time to add a callback.
    if (!SceneRegistry::IsRegistered(name)) {
        std::string message =
            "Scene '" + name +
            "' couldn't be loaded because no scene builder is registered under that name.";
        Log::Error(message);
        p.error = std::make_exception_ptr(SceneLoadError(message));
    }
    // The queue gets a copy whose operation shares its state with the one returned, so completing
    // the queued copy completes the caller's.
    _pendingOps.push_back(p);
    return p.op;
}

SceneOperation World::UnloadSceneAsync(std::string name) {
    CheckMainThread("UnloadSceneAsync");
    // The empty target means that the name is looked up when the operation runs. A scene whose
    // load was queued just before can therefore be unloaded by name.
    PendingOp p{SceneOperation(SceneOperationKind::Unload, std::move(name)),
                LoadSceneMode::Additive,
                {},
                nullptr};
    _pendingOps.push_back(p);
    return p.op;
}

SceneOperation World::UnloadSceneAsync(Scene& scene) {
    CheckMainThread("UnloadSceneAsync");
    PendingOp p{SceneOperation(SceneOperationKind::Unload, scene._name), LoadSceneMode::Additive,
                Ref<Scene>(&scene), nullptr};
    if (scene._dontDestroyOnLoad) {
        std::string message =
            "Scene '" + scene._name + "' couldn't be unloaded: it is never unloaded.";
        Log::Error(message);
        p.error = std::make_exception_ptr(SceneLoadError(message));
    }
    _pendingOps.push_back(p);
    return p.op;
}

void World::ProcessSceneOperations() {
    if (_pendingOps.empty()) return;
    // Operations asked for while these run complete at the next frame.
    std::vector<PendingOp> ops;
    // Handled in the order of the requests, so a load followed by an unload of the same name loads
    // first.
    ops.swap(_pendingOps);
    for (PendingOp& p : ops) {
        if (p.error)
            p.op.Fail(p.error);
        else if (p.op.kind() == SceneOperationKind::Load)
            LoadNow(p);
        else
            UnloadOp(p);
    }
}

void World::LoadNow(PendingOp& p) {
    const std::string& name = p.op.sceneName();
    // Looked up again because the builder may have been unregistered since the request.
    SceneRegistry::Builder builder = SceneRegistry::Find(name);
    if (!builder) {
        std::string message =
            "Scene '" + name +
            "' couldn't be loaded because no scene builder is registered under that name.";
        Log::Error(message);
        p.op.Fail(std::make_exception_ptr(SceneLoadError(message)));
        return;
    }
    // The old scenes are gone before the new one is made. GetLoadedScenes returns a copy, which
    // stays valid while UnloadNow edits the list, and it leaves out the scene that keeps its
    // objects.
    if (p.mode == LoadSceneMode::Single) {
        for (Scene* s : GetLoadedScenes())
            UnloadNow(*s);
    }
    Scene& scene = NewScene(name);
    // While it is on this stack, TargetScene returns the scene to code that creates objects
    // without naming one. It is not marked as loaded yet, so its objects do not wake.
    _buildingScenes.push_back(&scene);
    try {
        builder(scene);
    } catch (...) {
        std::exception_ptr error = std::current_exception();
        // Removed before the cleanup, so TargetScene no longer offers the failed scene.
        std::erase(_buildingScenes, &scene);
        Log::Exception(error, "Loading scene '" + name + "'");
        DestroySceneObjects(scene);
        RemoveScene(scene);
        p.op.Fail(std::make_exception_ptr(
            SceneLoadError("Scene '" + name + "' failed to load: " + Log::Describe(error))));
        return;
    }
    std::erase(_buildingScenes, &scene);
    scene._loaded = true;
    // Switched before anything wakes, so an Awake that creates an object without a parent puts it
    // into the new scene.
    if (!_activeScene || p.mode == LoadSceneMode::Single) _activeScene = &scene;

    std::vector<GameObject*> objects;
    for (auto& root : scene._roots)
        CollectSubtree(*root, objects);
    // Inactive objects are left out here and wake when they are first activated.
    std::erase_if(objects, [](GameObject* o) { return !IsLive(*o); });
    ReconcileObjects(objects);

    // Iterates over a copy, as a listener may add or remove others. One added now waits for the
    // next load, and one removed by an earlier listener is caught by the id check and not called.
    auto listeners = _listeners->loaded;
    for (auto& [id, fn] : listeners) {
        auto& current = _listeners->loaded;
        if (std::none_of(current.begin(), current.end(),
                         [&](const auto& e) { return e.first == id; }))
            continue;
        try {
            fn(scene, p.mode);
        } catch (...) {
            Log::Exception(std::current_exception(), "Scene loaded listener for '" + name + "'");
        }
    }
    // Callbacks or listeners may have had the scene unloaded by now, in which case the operation
    // succeeds without a scene.
    p.op.Complete(scene._loaded ? &scene : nullptr);
}

void World::UnloadOp(PendingOp& p) {
    Scene* scene = nullptr;
    // A null id means that no scene was given, so the name decides. A given scene that is gone
    // fails the operation instead of falling back to another of the same name.
    if (p.target.id().IsNull()) {
        scene = GetSceneByName(p.op.sceneName());
    } else if (Scene* s = p.target.Get(); s && s->_loaded && !s->_unloading) {
        scene = s;
    }
    if (!scene) {
        std::string message =
            "Scene '" + p.op.sceneName() + "' couldn't be unloaded because it is not loaded.";
        Log::Error(message);
        p.op.Fail(std::make_exception_ptr(SceneLoadError(message)));
        return;
    }
    UnloadNow(*scene);
    p.op.Complete(nullptr);
}

void World::UnloadNow(Scene& scene) {
    // Set first, so name lookups, GetLoadedScenes and SetActiveScene pass over the scene while its
    // objects' callbacks run.
    scene._unloading = true;
    if (_activeScene == &scene) {
        // The oldest remaining loaded scene becomes active. If there is none, the pointer stays
        // null until a scene is loaded or created.
        _activeScene = nullptr;
        for (auto& s : _scenes)
            if (s.get() != &scene && s->_loaded && !s->_unloading && !s->_dontDestroyOnLoad) {
                _activeScene = s.get();
                break;
            }
    }
    DestroySceneObjects(scene);
    // Cleared only after the objects are gone, and before the listeners run, so they see the scene
    // as unloaded.
    scene._loaded = false;
    // Called before RemoveScene releases the scene's id. Copying and checking ids works as it does
    // for the loaded listeners.
    auto listeners = _listeners->unloaded;
    for (auto& [id, fn] : listeners) {
        auto& current = _listeners->unloaded;
        if (std::none_of(current.begin(), current.end(),
                         [&](const auto& e) { return e.first == id; }))
            continue;
        try {
            fn(scene);
        } catch (...) {
            Log::Exception(std::current_exception(),
                           "Scene unloaded listener for '" + scene._name + "'");
        }
    }
    RemoveScene(scene);
}

void World::DestroySceneObjects(Scene& scene) {
    // Repeats because OnDestroy may add new roots to this scene. The roots are copied in each
    // round, since destroying one edits the list.
    for (int round = 0; round < kMaxDestroyRounds && !scene._roots.empty(); ++round) {
        std::vector<GameObject*> roots;
        for (auto& r : scene._roots)
            roots.push_back(r.get());
        for (GameObject* r : roots)
            if (!r->_destroyed) DestroyObjectNow(*r);
    }
    if (!scene._roots.empty()) {
        Log::Error("Scene '" + scene._name +
                   "': objects kept being created while it was destroyed; the rest are released "
                   "without callbacks.");
        // Each leftover subtree is flagged in full before its root is buried, as DestroyObjectNow
        // would do, but with no callbacks that could create more.
        for (auto& r : scene._roots) {
            std::vector<GameObject*> objects;
            CollectSubtree(*r, objects);
            for (GameObject* o : objects) {
                for (auto& c : o->_components)
                    c->_destroyed = true, c->ReleaseId();
                o->_destroyed = true;
                o->ReleaseId();
            }
            Bury(std::move(r));
        }
        scene._roots.clear();
        _listsDirty = true;
    }
}

void World::RemoveScene(Scene& scene) {
    // Covers a scene that became active after UnloadNow had chosen a successor, or while a failed
    // load was being cleaned up.
    if (_activeScene == &scene) _activeScene = nullptr;
    auto it = std::find_if(_scenes.begin(), _scenes.end(),
                           [&](const auto& s) { return s.get() == &scene; });
    if (it == _scenes.end()) return;
    std::unique_ptr<Scene> owned = std::move(*it);
    _scenes.erase(it);
    scene.ReleaseId();
    Bury(std::move(owned));
}

Scene& World::CreateScene(std::string name) {
    CheckMainThread("CreateScene");
    Scene& scene = NewScene(std::move(name));
    // There is no builder to wait for, so the scene counts as loaded at once and objects wake as
    // they are added.
    scene._loaded = true;
    if (!_activeScene) _activeScene = &scene;
    return scene;
}

Scene* World::GetSceneByName(std::string_view name) const {
    // Names need not be unique; the scene created first wins.
    for (const auto& s : _scenes)
        if (s->_loaded && !s->_unloading && !s->_dontDestroyOnLoad && s->_name == name)
            return s.get();
    return nullptr;
}

bool World::SetActiveScene(Scene& scene) {
    if (!scene._loaded || scene._unloading || scene._dontDestroyOnLoad) {
        Log::Error("SetActiveScene: scene '" + scene._name +
                   "' is not a loaded scene that can be active.");
        return false;
    }
    _activeScene = &scene;
    return true;
}

std::vector<Scene*> World::GetLoadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : _scenes)
        if (s->_loaded && !s->_unloading && !s->_dontDestroyOnLoad) out.push_back(s.get());
    return out;
}

int World::sceneCount() const {
    return static_cast<int>(GetLoadedScenes().size());
}

Scene* World::GetSceneAt(int index) const {
    auto scenes = GetLoadedScenes();
    return index >= 0 && index < static_cast<int>(scenes.size()) ? scenes[index] : nullptr;
}

Scene& World::dontDestroyOnLoadScene() {
    // Made on first use and never set as active. The flag keeps it out of lookups, scene counts
    // and single-mode loads.
    if (!_dontDestroyScene) {
        Scene& scene = NewScene("DontDestroyOnLoad");
        scene._loaded = true;
        scene._dontDestroyOnLoad = true;
        _dontDestroyScene = &scene;
    }
    return *_dontDestroyScene;
}

World::ListenerHandle World::AddSceneLoadedListener(SceneLoadedListener listener) {
    // The id, not the position, identifies the listener, so removing others does not affect its
    // handle.
    uint64_t id = _listeners->nextId++;
    _listeners->loaded.emplace_back(id, std::move(listener));
    return ListenerHandle(_listeners, id);
}

World::ListenerHandle World::AddSceneUnloadedListener(SceneUnloadedListener listener) {
    uint64_t id = _listeners->nextId++;
    _listeners->unloaded.emplace_back(id, std::move(listener));
    return ListenerHandle(_listeners, id);
}

// ---------------------------------------------------------------------------
// Object's engine-wide calls

World* World::Of(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) return go->_world;
    // A component not yet attached to an object has no world, so the Object calls below do nothing
    // for it.
    if (auto* c = dynamic_cast<Component*>(obj))
        return c->_gameObject ? c->_gameObject->_world : nullptr;
    if (auto* s = dynamic_cast<Scene*>(obj)) return s->_world;
    return nullptr;
}

void Object::Destroy(Object* obj) {
    if (World* w = obj ? World::Of(obj) : nullptr) w->Destroy(obj);
}

void Object::DestroyImmediate(Object* obj) {
    if (World* w = obj ? World::Of(obj) : nullptr) w->DestroyImmediate(obj);
}

void Object::DontDestroyOnLoad(Object* obj) {
    if (World* w = obj ? World::Of(obj) : nullptr) w->DontDestroyOnLoad(obj);
}

GameObject& Object::Instantiate(std::string_view templateName, Transform* parent) {
    // With a parent, its own world is used, so the instance cannot end up in a different world
    // from its parent.
    World& w = parent ? parent->world() : World::Current();
    return w.Instantiate(templateName, parent);
}

}  // namespace Engine
