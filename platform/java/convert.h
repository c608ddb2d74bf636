// How C++ types map to Java types on the bridge. Each Convert<T> gives the
// JNI descriptor of T, makes a Value from a T and reads a T back:
//   bool -> boolean, int8_t -> byte, char16_t -> char, int16_t -> short,
//   int32_t -> int, int64_t -> long, float, double, std::string (also
//   string_view and const char* as arguments) -> String,
//   std::optional<std::string> -> String that may be null,
//   std::vector<std::string> -> String[], Java::Object -> an object,
//   Java::Value -> whatever it holds, void -> no result.
// Unsigned integers and plain char have no Java type and do not compile.
#pragma once

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/java/java_exception.h"
#include "platform/java/value.h"

namespace Java {

namespace Detail {

[[noreturn]] void ThrowWrongType(const Value& value, Type expected);
[[noreturn]] void ThrowNullResult(Type expected);

template <class Stored>
Stored Expect(const Value& value, Type expected) {
    const Stored* stored = value.TryGet<Stored>();
    if (value.type() != expected || stored == nullptr) {
        if (value.type() == expected && value.isNull()) ThrowNullResult(expected);
        ThrowWrongType(value, expected);
    }
    return *stored;
}

template <class T>
concept JavaInteger = std::is_integral_v<T> && std::is_signed_v<T> && !std::is_same_v<T, char> &&
                      !std::is_same_v<T, bool>;

}  // namespace Detail

// Makes the Value of one C++ argument. (Decaying `const T` keeps a string
// literal a const char*.)
template <class T>
Value ToValue(const T& value) {
    return Convert<std::decay_t<const T>>::To(value);
}

template <>
struct Convert<void> {
    static std::string Descriptor() { return "V"; }
    static void From(const Value&) {}
};

template <>
struct Convert<bool> {
    static std::string Descriptor() { return "Z"; }
    static Value To(bool v) { return Value(v); }
    static bool From(const Value& v) { return Detail::Expect<bool>(v, Type::Boolean); }
};

template <Detail::JavaInteger T>
struct Convert<T> {
    static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);
    using Stored = std::conditional_t<
        sizeof(T) == 1, int8_t,
        std::conditional_t<sizeof(T) == 2, int16_t,
                           std::conditional_t<sizeof(T) == 4, int32_t, int64_t>>>;
    static constexpr Type kType = sizeof(T) == 1   ? Type::Byte
                                  : sizeof(T) == 2 ? Type::Short
                                  : sizeof(T) == 4 ? Type::Int
                                                   : Type::Long;
    static std::string Descriptor() {
        return sizeof(T) == 1 ? "B" : sizeof(T) == 2 ? "S" : sizeof(T) == 4 ? "I" : "J";
    }
    static Value To(T v) { return Value(static_cast<Stored>(v)); }
    static T From(const Value& v) { return static_cast<T>(Detail::Expect<Stored>(v, kType)); }
};

template <>
struct Convert<char16_t> {
    static std::string Descriptor() { return "C"; }
    static Value To(char16_t v) { return Value(v); }
    static char16_t From(const Value& v) { return Detail::Expect<char16_t>(v, Type::Char); }
};

template <>
struct Convert<float> {
    static std::string Descriptor() { return "F"; }
    static Value To(float v) { return Value(v); }
    static float From(const Value& v) { return Detail::Expect<float>(v, Type::Float); }
};

template <>
struct Convert<double> {
    static std::string Descriptor() { return "D"; }
    static Value To(double v) { return Value(v); }
    static double From(const Value& v) { return Detail::Expect<double>(v, Type::Double); }
};

// A null String reads as an error here; ask for std::optional<std::string>
// where the Java side may answer null.
template <>
struct Convert<std::string> {
    static std::string Descriptor() { return "Ljava/lang/String;"; }
    static Value To(const std::string& v) { return Value(v); }
    static std::string From(const Value& v) { return Detail::Expect<std::string>(v, Type::String); }
};

template <>
struct Convert<std::string_view> {
    static std::string Descriptor() { return "Ljava/lang/String;"; }
    static Value To(std::string_view v) { return Value(v); }
};

template <>
struct Convert<const char*> {
    static std::string Descriptor() { return "Ljava/lang/String;"; }
    static Value To(const char* v) { return Value(v); }
};

template <>
struct Convert<std::optional<std::string>> {
    static std::string Descriptor() { return "Ljava/lang/String;"; }
    static Value To(const std::optional<std::string>& v) {
        return v ? Value(*v) : Value::Null(Type::String);
    }
    static std::optional<std::string> From(const Value& v) {
        if (v.type() == Type::String && v.isNull()) return std::nullopt;
        return Detail::Expect<std::string>(v, Type::String);
    }
};

template <>
struct Convert<std::vector<std::string>> {
    static std::string Descriptor() { return "[Ljava/lang/String;"; }
    static Value To(const std::vector<std::string>& v) { return Value(v); }
    static std::vector<std::string> From(const Value& v) {
        return Detail::Expect<std::vector<std::string>>(v, Type::StringArray);
    }
};

template <>
struct Convert<std::nullptr_t> {
    static std::string Descriptor() { return "Ljava/lang/Object;"; }
    static Value To(std::nullptr_t) { return Value::Null(); }
};

// A Value passes through as it is; "*" marks that its type is only known at
// run time, so it cannot be used where a signature is written from C++ types.
template <>
struct Convert<Value> {
    static std::string Descriptor() { return "*"; }
    static Value To(const Value& v) { return v; }
    static Value From(const Value& v) { return v; }
};

}  // namespace Java
