// One value that crosses the Java bridge, tagged with its Java type: a
// primitive, a String (UTF-8 here; the JNI backend converts to UTF-16), a
// String[] or an object reference. A reference may be null; a null keeps the
// type it was declared with, so a signature can still be written for it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/java/fwd.h"

namespace Java {

namespace Detail {
struct ObjectRef;
}

enum class Type : uint8_t {
    Void,
    Boolean,
    Byte,
    Char,
    Short,
    Int,
    Long,
    Float,
    Double,
    String,
    StringArray,
    Object,
};

// The Java spelling: "int", "String", "String[]", "Object".
const char* TypeName(Type type);
bool IsReference(Type type);

class Value {
  public:
    // Void: the result of a method without one.
    Value() = default;
    Value(bool v) : _type(Type::Boolean), _data(v) {}
    Value(int8_t v) : _type(Type::Byte), _data(v) {}
    Value(char16_t v) : _type(Type::Char), _data(v) {}
    Value(int16_t v) : _type(Type::Short), _data(v) {}
    Value(int32_t v) : _type(Type::Int), _data(v) {}
    Value(int64_t v) : _type(Type::Long), _data(v) {}
    Value(float v) : _type(Type::Float), _data(v) {}
    Value(double v) : _type(Type::Double), _data(v) {}
    Value(std::string v) : _type(Type::String), _data(std::move(v)) {}
    Value(std::string_view v) : Value(std::string(v)) {}
    Value(const char* v) : Value(std::string(v)) {}
    Value(std::vector<std::string> v) : _type(Type::StringArray), _data(std::move(v)) {}
    // An object reference typed as the object's own class (a null handle is a
    // null java.lang.Object).
    Value(const Object& object);
    Value(std::nullptr_t) : Value(Null()) {}

    // A null reference declared as String, String[] or a class. Throws
    // std::invalid_argument for a primitive type.
    static Value Null(Type type = Type::Object, std::string className = "java.lang.Object");
    // An object passed as a declared class, e.g. an interface it implements,
    // so the signature names that class.
    static Value Declared(std::string className, const Object& object);

    Type type() const { return _type; }
    bool isVoid() const { return _type == Type::Void; }
    bool isNull() const { return _null; }
    // The dotted class name of an Object value (declared or the object's own).
    const std::string& className() const { return _className; }
    // The JNI descriptor: "I", "Ljava/lang/String;", "[Ljava/lang/String;", "Lcom/a/B;".
    std::string Descriptor() const;

    // Reads the value as T; a JavaException (java.lang.ClassCastException)
    // when it holds another type.
    template <class T>
    T Get() const {
        return Convert<T>::From(*this);
    }

    // The stored C++ value, or nullptr when the value holds another kind.
    template <class T>
    const T* TryGet() const {
        return std::get_if<T>(&_data);
    }
    // The reference of an Object value (nullptr when null or not an object).
    const std::shared_ptr<const Detail::ObjectRef>* objectRef() const {
        return std::get_if<std::shared_ptr<const Detail::ObjectRef>>(&_data);
    }

    // Short text for logs and records: true, 5, 5L, 1.5f, "text", null, com.a.B@3.
    std::string ToString() const;

    // Same type and value; objects compare by identity on the Java side.
    friend bool operator==(const Value& a, const Value& b);

  private:
    using Data = std::variant<std::monostate, bool, int8_t, char16_t, int16_t, int32_t, int64_t,
                              float, double, std::string, std::vector<std::string>,
                              std::shared_ptr<const Detail::ObjectRef>>;
    Type _type = Type::Void;
    bool _null = false;
    Data _data;
    std::string _className;
};

}  // namespace Java
