// Reading a Primitive's value back as T:
//   String                 std::string, read from ptrValue (a null pointer reads "")
//   Bool ... Double        bool, uint8_t, char16_t, int16_t, int32_t, int64_t,
//                          float, double, the kind's own type
//   Ptr, Void              NotSupportedException "Unsupported type " + T's name
// A T that is not the stored kind's type is an InvalidCastException, and a
// `type` outside the enumeration is std::invalid_argument.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "host_link/generic/generic_errors.h"
#include "host_link/generic/primitive.h"
#include "host_link/generic/type_name.h"

namespace Mirelo::Generic::PrimitiveExtensions {

namespace Detail {

template <class T, class Stored, class Read>
T Expect(Read read) {
    if constexpr (std::is_same_v<T, Stored>) {
        return read();
    } else {
        throw InvalidCastException(typeid(Stored), typeid(T));
    }
}

}  // namespace Detail

template <class T>
T Value(const Primitive& primitive) {
    using Type = Primitive::Type;
    switch (primitive.type) {
        case Type::String:
            return Detail::Expect<T, std::string>([&] {
                const auto* text = static_cast<const char*>(primitive.ptrValue);
                return text ? std::string(text) : std::string();
            });
        case Type::Bool:
            return Detail::Expect<T, bool>([&] { return primitive.boolValue; });
        case Type::Byte:
            return Detail::Expect<T, uint8_t>([&] { return primitive.byteValue; });
        case Type::Char:
            return Detail::Expect<T, char16_t>([&] { return primitive.charValue; });
        case Type::Short:
            return Detail::Expect<T, int16_t>([&] { return primitive.shortValue; });
        case Type::Int:
            return Detail::Expect<T, int32_t>([&] { return primitive.intValue; });
        case Type::Long:
            return Detail::Expect<T, int64_t>([&] { return primitive.longValue; });
        case Type::Float:
            return Detail::Expect<T, float>([&] { return primitive.floatValue; });
        case Type::Double:
            return Detail::Expect<T, double>([&] { return primitive.doubleValue; });
        case Type::Void:
        case Type::Ptr:
            throw NotSupportedException("Unsupported type " + TypeName<T>());
    }
    throw std::invalid_argument("Unknown Primitive::Type " +
                                std::to_string(static_cast<int32_t>(primitive.type)));
}

}  // namespace Mirelo::Generic::PrimitiveExtensions
