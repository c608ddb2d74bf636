/*
 * Gives tagged Java values their null rules, JNI descriptors, log text and equality. The type tag
 * decides which variant alternative is read, so tag, null flag and data have to agree; a null
 * leaves the variant empty. Class names given to Null and Declared are stored dotted and turned
 * into descriptor form when a signature is needed. The helpers at the end raise Java exceptions
 * for reads that ask for the wrong type or meet a null.
 */
#include "platform/java/value.h"

#include <cstdio>
#include <stdexcept>

#include "platform/java/convert.h"
#include "platform/java/java_exception.h"
#include "platform/java/object.h"
#include "platform/java/signature.h"

namespace Java {

const char* TypeName(Type type) {
    switch (type) {
        case Type::Void:
            return "void";
        case Type::Boolean:
            return "boolean";
        case Type::Byte:
            return "byte";
        case Type::Char:
            return "char";
        case Type::Short:
            return "short";
        case Type::Int:
            return "int";
        case Type::Long:
            return "long";
        case Type::Float:
            return "float";
        case Type::Double:
            return "double";
        case Type::String:
            return "String";
        case Type::StringArray:
            return "String[]";
        case Type::Object:
            return "Object";
    }
    return "?";
}

bool IsReference(Type type) {
    return type == Type::String || type == Type::StringArray || type == Type::Object;
}

// A null handle stores no reference, so objectRef() yields nullptr for it, and with no object to
// ask the class falls back to java.lang.Object.
Value::Value(const Object& object) : _type(Type::Object) {
    if (object.IsNull()) {
        _null = true;
        _className = "java.lang.Object";
    } else {
        _data = object._ref;
        _className = object.className();
    }
}

// Void is refused along with the primitives because it is not a reference type either. The class
// name is kept for Type::Object and ignored for String and String[], whose descriptors are fixed.
Value Value::Null(Type type, std::string className) {
    if (!IsReference(type))
        throw std::invalid_argument(std::string("a ") + TypeName(type) + " cannot be null");
    Value v;
    v._type = type;
    v._null = true;
    if (type == Type::Object) v._className = DottedName(className);
    return v;
}

Value Value::Declared(std::string className, const Object& object) {
    // Building from the object first keeps its reference or null flag; replacing the name
    // afterwards changes the type seen in signatures, so a null handle can also be passed as a
    // declared interface.
    Value v(object);
    v._className = DottedName(className);
    return v;
}

std::string Value::Descriptor() const {
    // The null flag plays no part here, which lets a null argument still be described. For an
    // object, com.a.B becomes Lcom/a/B;.
    switch (_type) {
        case Type::Void:
            return "V";
        case Type::Boolean:
            return "Z";
        case Type::Byte:
            return "B";
        case Type::Char:
            return "C";
        case Type::Short:
            return "S";
        case Type::Int:
            return "I";
        case Type::Long:
            return "J";
        case Type::Float:
            return "F";
        case Type::Double:
            return "D";
        case Type::String:
            return "Ljava/lang/String;";
        case Type::StringArray:
            return "[Ljava/lang/String;";
        case Type::Object:
            return ClassDescriptor(_className);
    }
    return "V";
}

namespace {

// Escapes quotes and backslashes so the end of the text stays recognizable; other characters, line
// breaks included, pass through unchanged.
std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string Value::ToString() const {
    // This must come before the switch: a null has an empty variant, and std::get on it would
    // throw std::bad_variant_access.
    if (_null) return "null";
    switch (_type) {
        case Type::Void:
            return "void";
        case Type::Boolean:
            return std::get<bool>(_data) ? "true" : "false";
        case Type::Byte:
            return std::to_string(std::get<int8_t>(_data)) + "b";
        case Type::Char: {
            char buf[16];
            std::snprintf(buf, sizeof buf, "'\\u%04x'",
                          static_cast<unsigned>(std::get<char16_t>(_data)));
            return buf;
        }
        case Type::Short:
            return std::to_string(std::get<int16_t>(_data)) + "s";
        case Type::Int:
            return std::to_string(std::get<int32_t>(_data));
        case Type::Long:
            return std::to_string(std::get<int64_t>(_data)) + "L";
        case Type::Float: {
            char buf[32];
            // %g keeps six significant digits, so two different floats can print alike; the text
            // is for reading, not for restoring the value.
            std::snprintf(buf, sizeof buf, "%gf", static_cast<double>(std::get<float>(_data)));
            return buf;
        }
        case Type::Double: {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", std::get<double>(_data));
            return buf;
        }
        case Type::String:
            return Quote(std::get<std::string>(_data));
        case Type::StringArray: {
            std::string out = "[";
            const auto& items = std::get<std::vector<std::string>>(_data);
            for (size_t i = 0; i < items.size(); ++i)
                out += (i ? ", " : "") + Quote(items[i]);
            return out + "]";
        }
        case Type::Object: {
            const auto& ref = std::get<std::shared_ptr<const Detail::ObjectRef>>(_data);
            return _className + "@" + std::to_string(ref->handle);
        }
    }
    return "?";
}

bool operator==(const Value& a, const Value& b) {
    if (a._type != b._type || a._null != b._null) return false;
    // Two null objects are equal when their declared class names match; for null strings and
    // arrays the type alone decides.
    if (a._null) return a._type != Type::Object || a._className == b._className;
    // Object references go through Object's own comparison, because comparing the variants would
    // compare shared_ptr addresses instead.
    if (a._type == Type::Object) return Convert<Object>::From(a) == Convert<Object>::From(b);
    return a._data == b._data;
}

namespace Detail {

// Reading int 5 as a String, for example, reports "expected String, got int 5".
void ThrowWrongType(const Value& value, Type expected) {
    throw JavaException("java.lang.ClassCastException",
                        std::string("expected ") + TypeName(expected) + ", got " +
                            TypeName(value.type()) + " " + value.ToString());
}

void ThrowNullResult(Type expected) {
    throw JavaException("java.lang.NullPointerException",
                        std::string("null ") + TypeName(expected) +
                            " where a value is required (read it as an optional)");
}

}  // namespace Detail

}  // namespace Java
