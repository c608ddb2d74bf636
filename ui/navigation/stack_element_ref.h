// StackElementRef<T>: how the navigation stacks hold an element (or a stack
// delegate). Two kinds:
//   - a scene object (a component implementing T): held weakly through a
//     generation-checked handle, so once the object is destroyed Get() is
//     null and nothing is ever called through it;
//   - any other object, handed in as std::shared_ptr: kept alive while a
//     stack holds it (elements that stand for a whole scene, tests).
// A raw pointer is accepted only for scene objects, which is checked at
// compile time. Two refs are equal when they name the same object, whatever
// interface of it they show and whether it is still alive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "platform/engine/object.h"
#include "platform/engine/ref.h"

namespace Mirelo::Navigation {

// The identity of an element across its interfaces.
struct StackElementKey {
    bool sceneObject = false;
    uint64_t value = 0;  // object id key, or the shared object's address

    constexpr bool IsEmpty() const { return value == 0; }
    constexpr auto operator<=>(const StackElementKey&) const = default;
};

template <class T>
class StackElementRef {
  public:
    using element_type = T;

    StackElementRef() = default;
    StackElementRef(std::nullptr_t) {}  // NOLINT: an empty ref reads naturally

    template <class U>
    requires(std::is_base_of_v<Engine::Object, U>&& std::is_convertible_v<U*, T*>)
        StackElementRef(U* element)  // NOLINT: components convert implicitly
        : _scene(static_cast<T*>(element)) {}

    template <class U>
    requires(std::is_base_of_v<Engine::Object, U>&& std::is_convertible_v<U*, T*>)
        StackElementRef(U& element)  // NOLINT
        : StackElementRef(&element) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> StackElementRef(const Engine::Ref<U>& element)  // NOLINT
        : _scene(element) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> StackElementRef(std::shared_ptr<U> element)  // NOLINT
        : _shared(std::move(element)) {}

    // Another interface of the same object (a root seen as an element or as
    // its stack's delegate).
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
        StackElementRef(const StackElementRef<U>& other)  // NOLINT
        : _scene(other._scene), _shared(other._shared) {}

    // The object; null when empty or when its scene object has been destroyed.
    T* Get() const { return _shared ? _shared.get() : _scene.Get(); }
    bool IsAlive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsAlive(); }
    T* operator->() const { return Get(); }

    bool IsEmpty() const { return !_shared && _scene.id().IsNull(); }
    // It named a scene object that has been destroyed.
    bool IsDestroyed() const { return !_shared && !_scene.id().IsNull() && !_scene.IsAlive(); }
    bool IsSceneObject() const { return !_shared && !_scene.id().IsNull(); }

    StackElementKey key() const {
        if (_shared)
            return {false, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(
                               dynamic_cast<const void*>(_shared.get())))};
        return {true, _scene.id().key()};
    }

  private:
    template <class>
    friend class StackElementRef;

    Engine::Ref<T> _scene;
    std::shared_ptr<T> _shared;
};

template <class T, class U>
bool operator==(const StackElementRef<T>& a, const StackElementRef<U>& b) {
    return a.key() == b.key();
}

}  // namespace Mirelo::Navigation
