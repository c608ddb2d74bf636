// Ref<T>: a weak, generation-checked handle to a scene object, component or
// scene. It never dangles: once its object is destroyed Get() returns null,
// and dereferencing throws DeadObjectError naming the type. T may also be an
// interface that a component implements (a polymorphic class not derived from
// Object); the object behind it is found with dynamic_cast.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>

#include "platform/engine/object.h"

namespace Engine {

// Thrown when a dead or empty handle is dereferenced.
class DeadObjectError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

namespace detail {
[[noreturn]] void ThrowDeadObject(const std::type_info& type, bool empty);

template <class T>
const Object* AsObject(const T* p) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return p;
    } else {
        static_assert(std::is_polymorphic_v<T>,
                      "Ref<T> of a type not derived from Engine::Object needs a polymorphic T");
        return dynamic_cast<const Object*>(p);
    }
}
}  // namespace detail

template <class T>
class Ref {
  public:
    using element_type = T;

    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: a null handle reads naturally
    // A handle to the object behind p. Implicit, so lookups can be stored
    // directly: Ref<Foo> foo = go.GetComponent<Foo>();
    Ref(T* p) {  // NOLINT
        if (!p) return;
        if (const Object* o = detail::AsObject(p)) {
            _ptr = p;
            _id = o->id();
        }
    }
    Ref(T& r) : Ref(&r) {}  // NOLINT

    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
        Ref(const Ref<U>& o) {  // NOLINT
        if (U* p = o.Get()) {
            _ptr = p;
            _id = o.id();
        }
    }

    // The object, or null when it has been destroyed (or the handle is empty).
    T* Get() const { return _ptr && ObjectSlots::IsAlive(_id) ? _ptr : nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsAlive(); }

    T* operator->() const {
        T* p = Get();
        if (!p) detail::ThrowDeadObject(typeid(T), _id.IsNull());
        return p;
    }
    T& operator*() const { return *operator->(); }

    ObjectId id() const { return _id; }
    void Reset() { *this = Ref(); }

    // Identity: two handles to the same object are equal, dead or alive.
    friend bool operator==(const Ref& a, const Ref& b) { return a._id == b._id; }
    // Null test in the scene engines' sense: a dead handle equals null.
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.IsAlive(); }

  private:
    T* _ptr = nullptr;
    ObjectId _id;
};

// A handle of another type to the same object; empty when the object is dead
// or not a To.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
    return Ref<To>(dynamic_cast<To*>(from.Get()));
}

}  // namespace Engine

template <class T>
struct std::hash<Engine::Ref<T>> {
    size_t operator()(const Engine::Ref<T>& r) const noexcept {
        return std::hash<uint64_t>()(r.id().key());
    }
};
