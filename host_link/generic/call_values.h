// The values that calls by method name carry: parameters are a list of
// std::any (the "array of objects" of a dynamic call), a result is one
// std::any, empty for a method without one.
//
//   ResultCast<R>(result)     reads a result as R: the exact type, or for
//                             std::optional<U> a U as well; an empty result
//                             gives R{} when R can be empty (std::optional,
//                             std::shared_ptr, a pointer, std::any); anything
//                             else is an InvalidCastException.
//   ArgumentAs<A>(parameter)  reads a parameter as A with the same rules, and
//                             takes a const char* or std::string_view for a
//                             std::string; a misfit is std::invalid_argument.
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "host_link/generic/generic_errors.h"
#include "host_link/generic/type_name.h"

namespace Mirelo::Generic {

using Parameters = std::vector<std::any>;

namespace Detail {

template <class T>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {
    using Inner = U;
};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};

// Types whose default value stands for "none".
template <class T>
inline constexpr bool kCanBeEmpty = IsOptional<T>::value || IsSharedPtr<T>::value ||
                                    std::is_pointer_v<T> || std::is_same_v<T, std::any>;

// The value as T, or nullopt when it does not fit.
template <class T>
std::optional<T> TryRead(const std::any& value) {
    if constexpr (std::is_same_v<T, std::any>) {
        return value;
    } else {
        if (const T* exact = std::any_cast<T>(&value)) return *exact;
        if constexpr (kCanBeEmpty<T>) {
            if (!value.has_value()) return T{};
        }
        if constexpr (IsOptional<T>::value) {
            using U = typename IsOptional<T>::Inner;
            if (const U* inner = std::any_cast<U>(&value)) return T(*inner);
        }
        return std::nullopt;
    }
}

}  // namespace Detail

template <class R>
R ResultCast(const std::any& result) {
    if constexpr (std::is_void_v<R>) {
        return;
    } else {
        if (auto value = Detail::TryRead<R>(result)) return std::move(*value);
        throw InvalidCastException(result.type(), typeid(R));
    }
}

template <class A>
A ArgumentAs(const std::any& parameter) {
    if (auto value = Detail::TryRead<A>(parameter)) return std::move(*value);
    if constexpr (std::is_same_v<A, std::string>) {
        if (const auto* text = std::any_cast<const char*>(&parameter); text && *text)
            return std::string(*text);
        if (const auto* view = std::any_cast<std::string_view>(&parameter))
            return std::string(*view);
    }
    throw std::invalid_argument("Object of type '" + TypeName(parameter.type()) +
                                "' cannot be converted to type '" + TypeName<A>() + "'.");
}

}  // namespace Mirelo::Generic
