/*
 * Turns a std::any into a Primitive: a type tag and the value member that goes with it. Text is
 * copied into a buffer that the Primitive holds through _text, so the result does not depend on
 * the source any.
 */
#include "host_link/generic/primitive.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host_link/generic/type_name.h"

namespace Mirelo::Generic {

Primitive Primitive::FromPrimitiveValue(const std::any& value) {
    Primitive p;
    auto text = [&p](const char* data, size_t size) {
        p.type = Type::String;
        // A null C string stays a null pointer.
        if (data == nullptr) return p;
        // For "abc" this allocates 4 bytes and the copy fills 3. An empty std::string still gets a
        // one-byte buffer, so it differs from null text.
        p._text = std::make_shared<char[]>(size + 1);  // zero-filled: the NUL is there
        std::memcpy(p._text.get(), data, size);
        p.ptrValue = p._text.get();
        return p;
    };
    if (const auto* v = std::any_cast<std::string>(&value)) return text(v->data(), v->size());
    if (const auto* v = std::any_cast<std::string_view>(&value)) return text(v->data(), v->size());
    // strlen must not see a null pointer, hence the length 0.
    if (const auto* v = std::any_cast<const char*>(&value))
        return text(*v, *v ? std::strlen(*v) : 0);
    // any_cast matches the exact stored type and converts nothing: an int8_t or a uint32_t fits no
    // branch and reaches the throw.
    if (const auto* v = std::any_cast<bool>(&value)) {
        p.type = Type::Bool;
        p.boolValue = *v;
    } else if (const auto* v = std::any_cast<uint8_t>(&value)) {
        p.type = Type::Byte;
        p.byteValue = *v;
    } else if (const auto* v = std::any_cast<char16_t>(&value)) {
        p.type = Type::Char;
        p.charValue = *v;
    } else if (const auto* v = std::any_cast<int16_t>(&value)) {
        p.type = Type::Short;
        p.shortValue = *v;
    } else if (const auto* v = std::any_cast<int32_t>(&value)) {
        p.type = Type::Int;
        p.intValue = *v;
    } else if (const auto* v = std::any_cast<int64_t>(&value)) {
        p.type = Type::Long;
        p.longValue = *v;
    } else if (const auto* v = std::any_cast<float>(&value)) {
        p.type = Type::Float;
        p.floatValue = *v;
    } else if (const auto* v = std::any_cast<double>(&value)) {
        p.type = Type::Double;
        p.doubleValue = *v;
    } else if (const auto* v = std::any_cast<void*>(&value)) {
        p.type = Type::Ptr;
        p.ptrValue = *v;
    } else {
        // An empty any ends here too, since its type() is void.
        throw std::invalid_argument("Unsupported type " + TypeName(value.type()));
    }
    return p;
}

}  // namespace Mirelo::Generic
