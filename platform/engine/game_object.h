// GameObject: a named node of the scene graph. It owns its components (the
// first is always its Transform) and its children; its scene owns it when it
// is a root. Everything else refers to it through Ref<GameObject>.
//
// Lookups take any class T, a component type or an interface a component
// implements (matched with dynamic_cast). They never call user code, so they
// are safe inside any callback. Order is the components' order on an object,
// objects depth first (parent before children, children in sibling order).
// "Inactive" means not active in the hierarchy; a disabled component on an
// active object is still found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace Engine {

namespace detail {

enum : uint8_t { kFixedUpdateList = 1, kUpdateList = 2, kLateUpdateList = 4 };
inline constexpr uint8_t kAllFrameLists = kFixedUpdateList | kUpdateList | kLateUpdateList;

// Whether T overrides a per-frame callback. When the name cannot be read
// (a private override, an overload) it counts as overridden, which is only
// slower, never wrong.
template <class T>
constexpr bool OverridesFixedUpdate() {
    if constexpr (requires { &T::FixedUpdate; })
        return !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    else
        return true;
}
template <class T>
constexpr bool OverridesUpdate() {
    if constexpr (requires { &T::Update; })
        return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    else
        return true;
}
template <class T>
constexpr bool OverridesLateUpdate() {
    if constexpr (requires { &T::LateUpdate; })
        return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    else
        return true;
}
template <class T>
constexpr uint8_t FrameCallbacksOf() {
    return (OverridesFixedUpdate<T>() ? kFixedUpdateList : 0) |
           (OverridesUpdate<T>() ? kUpdateList : 0) |
           (OverridesLateUpdate<T>() ? kLateUpdateList : 0);
}

// dynamic_cast<T*>(c), remembering the answer for the last dynamic type seen:
// for one most-derived type the cast either always fails or always moves the
// pointer by the same offset, and lookups meet long runs of one type.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        struct Last {
            const std::type_info* type = nullptr;
            std::ptrdiff_t offset = 0;
            bool matches = false;
        };
        thread_local Last last;
        const std::type_info* type = &typeid(*c);
        if (type != last.type) {
            T* t = dynamic_cast<T*>(c);
            last.type = type;
            last.matches = t != nullptr;
            last.offset =
                t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : 0;
            return t;
        }
        return last.matches ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + last.offset)
                            : nullptr;
    }
}

}  // namespace detail

class GameObject final : public Object {
  public:
    // A new object in the active scene, or under `parent` (keeping identity
    // local values). It is live at once when its place is, so components
    // added next wake immediately.
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);
    // The same with a chosen transform type (a subclass of Transform).
    template <class TTransform>
    static GameObject& Create(std::string name, Transform* parent = nullptr);

    ~GameObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool activeSelf() const { return _activeSelf; }
    // Active itself and every ancestor active.
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool value);

    int layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    // Null while the object is a template being built.
    Scene* scene() const { return _scene; }
    Transform& transform() const { return *_transform; }
    World& world() const { return *_world; }
    // Marked by Destroy, or being destroyed.
    bool isPendingDestroy() const { return _destroyPending || _destroying; }

    // Constructs T(args...) on this object. Adding a Transform subclass
    // replaces the object's transform, keeping its local values and children
    // (the old transform's handles turn dead). The reference stays valid
    // memory until the end of the frame even if Awake destroys the component.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;  // appends
    template <class T>
    bool TryGetComponent(T*& out) const;
    // Own object, then descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Own object, then each ancestor up to the root.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    size_t componentCount() const { return _components.size(); }

    std::string DebugName() const override;

  private:
    friend class World;
    friend class Transform;
    friend class Scene;

    GameObject(World& world, std::string name);

    static GameObject& CreateWithTransform(std::string name, Transform* parent,
                                           std::unique_ptr<Transform> transform, uint8_t callbacks);
    void AttachComponent(std::unique_ptr<Component> component, uint8_t callbacks);
    void ReplaceTransform(std::unique_ptr<Transform> transform, uint8_t callbacks);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    World* _world;
    Scene* _scene = nullptr;
    GameObject* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;   // in sibling order
    std::vector<std::unique_ptr<Component>> _components;  // [0] is the transform
    Transform* _transform = nullptr;
    std::string _name;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyPending = false;
    bool _destroying = false;
    bool _destroyed = false;
};

template <class TTransform>
GameObject& GameObject::Create(std::string name, Transform* parent) {
    static_assert(std::is_base_of_v<Transform, TTransform>,
                  "TTransform must derive from Transform");
    return CreateWithTransform(std::move(name), parent, std::make_unique<TTransform>(),
                               detail::FrameCallbacksOf<TTransform>());
}

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>,
                  "AddComponent<T> needs T derived from Component");
    static_assert(!std::is_abstract_v<T>, "AddComponent<T> needs a concrete T");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& component = *owned;
    if constexpr (std::is_base_of_v<Transform, T>)
        ReplaceTransform(std::move(owned), detail::FrameCallbacksOf<T>());
    else
        AttachComponent(std::move(owned), detail::FrameCallbacksOf<T>());
    return component;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components)
        if (T* t = detail::ComponentAs<T>(c.get())) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : _components)
        if (T* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
}

template <class T>
bool GameObject::TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : _children)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    GetComponents(out);
    for (const auto& child : _children)
        child->CollectInChildren(out, includeInactive);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* g = this; g; g = g->_parent) {
        if (!includeInactive && !g->_activeInHierarchy) continue;
        if (T* t = g->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (const GameObject* g = this; g; g = g->_parent)
        if (includeInactive || g->_activeInHierarchy) g->GetComponents(out);
    return out;
}

// Component's lookups, relative to its object.
template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return _gameObject->GetComponents<T>();
}
template <class T>
bool Component::TryGetComponent(T*& out) const {
    return _gameObject->TryGetComponent(out);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInParent(bool includeInactive) const {
    return _gameObject->GetComponentsInParent<T>(includeInactive);
}

}  // namespace Engine
