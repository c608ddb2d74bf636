// Component: the base of every behaviour attached to a game object, with the
// life-cycle callbacks the world calls (see world.h for their exact order).
//
//   Awake        once, when the component is on an object that is live (active
//                in the hierarchy of a loaded scene): when it is added to one,
//                or when its object first becomes live
//   OnEnable     after Awake, and on every later enable or reactivation
//   Start        once, before the first FixedUpdate or Update; a component
//                made in the middle of a frame starts at the next start point
//   FixedUpdate, Update, LateUpdate
//                while enabled and live, from the frame after it started
//   OnDisable    on disable, deactivation, and before destruction
//   OnDestroy    when destroyed, only if Awake ran
//
// The callbacks are public virtuals with empty bodies; a subclass overrides
// the ones it needs. Which per-frame callbacks a type overrides is read from
// the type when it is added, so a component without Update costs nothing per
// frame.
//
// Routines (platform/async) started on a component run while its object is
// live and stop when the object is deactivated or destroyed, or the
// component is destroyed; disabling the component alone does not stop them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/async/routine_runner.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"

namespace Engine {

class Component : public Object {
  public:
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    World& world() const;
    // The name of the component's object.
    const std::string& name() const;

    bool enabled() const { return _enabled; }
    // A disabled component gets no OnEnable, Start or per-frame callbacks.
    // Transforms cannot be disabled.
    void SetEnabled(bool value);
    // Enabled, and its object active in the hierarchy of a loaded scene.
    bool isActiveAndEnabled() const;

    // Stable for the component's life and never reused: the owner key of its
    // routines and of anything else tied to its life.
    uint64_t key() const { return id().key(); }

    std::string DebugName() const override;

    // Runs the routine's first step at once, the rest on the frame loop. On
    // an object that is not live nothing starts: an error is logged and the
    // handle is dead.
    Async::RoutineHandle StartRoutine(Async::Routine routine);
    // A dead or stale handle does nothing.
    void StopRoutine(Async::RoutineHandle handle);
    void StopAllRoutines();

    // Lookups relative to the component's own object (see game_object.h).
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    bool TryGetComponent(T*& out) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    // Life cycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Hierarchy notifications, for enabled components of live objects: this
    // object (or an ancestor) got a new parent; this object's list or order
    // of children changed.
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}

  protected:
    Component() = default;

  private:
    friend class World;
    friend class GameObject;
    friend class Transform;

    GameObject* _gameObject = nullptr;
    uint8_t _frameCallbacks = 0;  // which per-frame lists the type belongs in
    uint8_t _inLists = 0;         // which lists hold an entry for it
    bool _enabled = true;
    bool _awoken = false;
    bool _enableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _started = false;
    bool _startQueued = false;
    bool _destroyPending = false;
    bool _destroying = false;
    bool _destroyCalled = false;
    bool _destroyed = false;
};

}  // namespace Engine

// The lookup templates above are defined there, after GameObject.
#include "platform/engine/game_object.h"
