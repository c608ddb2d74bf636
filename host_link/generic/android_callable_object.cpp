/*
 * Turns C++ arguments into Java values, writes the method signature from them and the wanted
 * result type, makes the call and converts the answer back. The DoCall and DoStaticCall methods
 * only choose the settings for Invoke, which does the work. Two tables keyed by C++ type, one for
 * arguments and one for results, decide what is supported.
 */
#include "host_link/generic/android_callable_object.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "host_link/generic/type_name.h"
#include "platform/java/java_class.h"
#include "platform/java/java_exception.h"
#include "platform/java/signature.h"

namespace Mirelo::Generic {

namespace {

using ToJava = std::function<Java::Value(const std::any&)>;

template <class T>
std::pair<std::type_index, ToJava> Argument() {
    // The cast needs the any to hold exactly T. That is so because the entry is looked up by the
    // any's own type.
    return {typeid(T), [](const std::any& v) { return Java::ToValue(std::any_cast<const T&>(v)); }};
}

// The lookup takes the exact stored type, with no conversions: an int32_t is found, a uint32_t is
// not. A string literal put into a std::any is stored as const char*, which is why that type has
// its own entry. The table is built on first use and only read afterwards.
const std::unordered_map<std::type_index, ToJava>& ArgumentKinds() {
    static const std::unordered_map<std::type_index, ToJava> kinds{
        Argument<bool>(),
        Argument<int8_t>(),
        Argument<char16_t>(),
        Argument<int16_t>(),
        Argument<int32_t>(),
        Argument<int64_t>(),
        Argument<float>(),
        Argument<double>(),
        Argument<std::string>(),
        Argument<std::string_view>(),
        Argument<std::optional<std::string>>(),
        Argument<std::vector<std::string>>(),
        Argument<Java::Object>(),
        Argument<Java::Value>(),
        {typeid(const char*),
         [](const std::any& v) {
             // A null pointer becomes a null that still has the String type, unlike the untyped
             // null of an empty any.
             const char* text = std::any_cast<const char*>(v);
             return text ? Java::Value(text) : Java::Value::Null(Java::Type::String);
         }},
        {typeid(std::nullptr_t), [](const std::any&) { return Java::Value::Null(); }},
    };
    return kinds;
}

Java::Value ToJavaValue(const std::any& parameter) {
    // An empty any reports the type void, which has no entry, so it is handled before the lookup.
    if (!parameter.has_value()) return Java::Value::Null();
    const auto& kinds = ArgumentKinds();
    auto it = kinds.find(parameter.type());
    if (it == kinds.end())
        throw std::invalid_argument("Unsupported type " + TypeName(parameter.type()));
    return it->second(parameter);
}

// How one result type is named in the signature, and how the answer is read as that type.
struct ResultKind {
    std::string descriptor;
    std::function<std::any(const Java::Value&)> read;
};

template <class T>
std::pair<std::type_index, ResultKind> Result() {
    // Both parts come from the same Convert<T>, so the return type in the signature and the
    // reading of the answer agree. The any holds exactly T.
    return {typeid(T), ResultKind{Java::Convert<T>::Descriptor(), [](const Java::Value& v) {
                                      return std::any(Java::Convert<T>::From(v));
                                  }}};
}

// The reference stays valid because the table is static and does not change.
const ResultKind& ResultKindOf(const std::type_info& type) {
    static const std::unordered_map<std::type_index, ResultKind> kinds{
        Result<bool>(),
        Result<int8_t>(),
        Result<char16_t>(),
        Result<int16_t>(),
        Result<int32_t>(),
        Result<int64_t>(),
        Result<float>(),
        Result<double>(),
        Result<std::string>(),
        Result<std::optional<std::string>>(),
        Result<std::vector<std::string>>(),
        Result<Java::Object>(),
    };
    auto it = kinds.find(type);
    if (it == kinds.end()) throw std::invalid_argument("Unsupported type " + TypeName(type));
    return it->second;
}

}  // namespace

std::any AndroidCallableObject::DoCall(std::string_view method, const Parameters& parameters,
                                       const std::type_info& result) {
    return Invoke(false, method, parameters, &result);
}

void AndroidCallableObject::DoCall(std::string_view method, const Parameters& parameters) {
    // The null result type makes Invoke write V as the return type and give back an empty any.
    Invoke(false, method, parameters, nullptr);
}

std::any AndroidCallableObject::DoStaticCall(std::string_view method, const Parameters& parameters,
                                             const std::type_info& result) {
    return Invoke(true, method, parameters, &result);
}

void AndroidCallableObject::DoStaticCall(std::string_view method, const Parameters& parameters) {
    Invoke(true, method, parameters, nullptr);
}

std::any AndroidCallableObject::Invoke(bool isStatic, std::string_view method,
                                       const Parameters& parameters,
                                       const std::type_info* result) const {
    // Everything is checked before the call goes out.
    const ResultKind* kind = result ? &ResultKindOf(*result) : nullptr;
    std::vector<Java::Value> values;
    values.reserve(parameters.size());
    for (const auto& parameter : parameters)
        values.push_back(ToJavaValue(parameter));
    // An int32_t and a std::string with no result give (ILjava/lang/String;)V.
    const std::string signature = Java::MakeSignature(values, kind ? kind->descriptor : "V");

    Java::Value answer;
    if (isStatic) {
        // A static call needs only the object's class name and backend, and a null object has no
        // class to call on.
        if (_object.IsNull())
            throw Java::JavaException("java.lang.NullPointerException",
                                      "Attempt to invoke static " + std::string(method) +
                                          signature + " on the class of a null object reference");
        // Kept in a local, so the pointer that was checked is the one used for the call.
        auto backend = _object.backend();
        if (!backend)
            throw Java::JavaException("java.lang.IllegalStateException",
                                      "the Java backend of " + _object.className() + " is gone");
        answer = Java::Class(_object.className(), backend).InvokeStatic(method, signature, values);
    } else {
        // No null check here: a null object fails inside this call, also as a
        // NullPointerException.
        answer = _object.Invoke(method, signature, values);
    }
    return kind ? kind->read(answer) : std::any();
}

}  // namespace Mirelo::Generic
