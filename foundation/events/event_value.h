// EventValue: one object carried by a bus event (its context or an
// argument), or none. It keeps the value's type, so a subscriber gets the
// typed value back with As<T>(), and knows the value's text for
// Event::ToString:
//
//   event.args.push_back(EventValue(analyticsEvent));
//   if (const auto* e = event.args[0].As<AnalyticsEvent>()) ...
//
// Text of a value: its ToString() when it has one; a string itself; "True" or
// "False" for a bool; operator<< when it has one; for a pointer or an
// Engine::Ref, the pointee's text ("" when null or dead; an engine object's
// DebugName(); the dynamic type's name for another polymorphic class); else
// the type's full name. None has the text "".
#pragma once

#include <any>
#include <concepts>
#include <cstddef>
#include <sstream>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "foundation/global/type_name.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"

namespace Mirelo::Events {

namespace Detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Engine::Ref<T>> : std::true_type {
    using Target = T;
};

template <class T>
std::string PointeeText(const T* p) {
    if (!p) return {};
    if constexpr (requires {
                      { p->ToString() } -> std::convertible_to<std::string>;
                  })
        return std::string(p->ToString());
    else if constexpr (std::is_base_of_v<Engine::Object, T>)
        return p->DebugName();
    else if constexpr (std::is_polymorphic_v<T>)
        return TypeName(typeid(*p));
    else
        return TypeName<T>();
}

template <class T>
std::string ValueText(const T& v) {
    if constexpr (requires {
                      { v.ToString() } -> std::convertible_to<std::string>;
                  }) {
        return std::string(v.ToString());
    } else if constexpr (std::is_same_v<T, std::string>) {
        return v;
    } else if constexpr (std::is_same_v<T, bool>) {
        return v ? "True" : "False";
    } else if constexpr (std::is_pointer_v<T>) {
        return PointeeText(v);
    } else if constexpr (IsRef<T>::value) {
        return PointeeText(v.Get());
    } else if constexpr (requires(std::ostream & os) { os << v; }) {
        std::ostringstream os;
        os << v;
        return os.str();
    } else {
        return TypeName<T>();
    }
}

template <class T>
std::string DescribeAny(const std::any& value) {
    return ValueText(*std::any_cast<T>(&value));
}

// Text literals are kept as std::string.
template <class T>
using StoredType =
    std::conditional_t<std::is_convertible_v<T, const char*> && !std::is_same_v<T, std::nullptr_t>,
                       std::string, std::decay_t<T>>;

}  // namespace Detail

class EventValue {
  public:
    // None.
    EventValue() = default;
    EventValue(std::nullptr_t) {}  // NOLINT: "no context" reads naturally

    template <class T>
    requires(!std::is_same_v<std::decay_t<T>, EventValue> &&
             !std::is_same_v<std::decay_t<T>, std::nullptr_t>)
        EventValue(T&& value)  // NOLINT: any object converts, as in an object array
        : _value(std::in_place_type<Detail::StoredType<T>>, std::forward<T>(value)),
          _describe(&Detail::DescribeAny<Detail::StoredType<T>>) {}

    bool HasValue() const { return _value.has_value(); }
    // The value when it is a T (exactly), else null.
    template <class T>
    const T* As() const {
        return std::any_cast<T>(&_value);
    }
    // typeid(void) for none.
    const std::type_info& type() const { return _value.type(); }

    std::string ToString() const { return _describe ? _describe(_value) : std::string(); }

  private:
    std::any _value;
    std::string (*_describe)(const std::any&) = nullptr;
};

}  // namespace Mirelo::Events
