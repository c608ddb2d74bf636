// A reference to an object on the Java side, with instance calls by method
// name. Copies share one backend reference, released when the last copy
// goes; a reference whose backend is gone is dead and its calls fail.
//
//   host.Call<void>("onSceneWillLoad", int32_t{1});  // (I)V
//   int64_t id = host.Call<int64_t>("getUserId");   // ()J
//   std::string text = host.Call<std::string>("getText", key);
//                                  // (Ljava/lang/String;)Ljava/lang/String;
//
// The argument types come from the C++ values (see convert.h) and the
// result type from the template argument; together they are the signature
// that identifies the method. Every failure, Java-side or on the bridge, is
// a JavaException.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/java/convert.h"
#include "platform/java/fwd.h"
#include "platform/java/signature.h"
#include "platform/java/value.h"

namespace Java {

namespace Detail {

// One backend reference; the backend releases it when this goes.
struct ObjectRef {
    ObjectRef(std::weak_ptr<Backend> backend, RefHandle handle, std::string className)
        : backend(std::move(backend)), handle(handle), className(std::move(className)) {}
    ~ObjectRef();
    ObjectRef(const ObjectRef&) = delete;
    ObjectRef& operator=(const ObjectRef&) = delete;

    std::weak_ptr<Backend> backend;
    RefHandle handle;
    std::string className;
};

}  // namespace Detail

class Object {
  public:
    // The null reference.
    Object() = default;

    bool IsNull() const { return _ref == nullptr; }
    explicit operator bool() const { return _ref != nullptr; }
    // Dotted name of the object's class (of the interface for a proxy); empty when null.
    const std::string& className() const;

    template <class R = void, class... Args>
    R Call(std::string_view method, const Args&... args) const {
        const std::vector<Value> values{ToValue(args)...};
        return Convert<R>::From(
            Invoke(method, MakeSignature(values, Convert<R>::Descriptor()), values));
    }

    // A call with a signature given as text; the arguments must fit it.
    Value Invoke(std::string_view method, std::string_view signature,
                 std::span<const Value> args) const;

    // Whether both refer to the same Java object (two nulls do).
    bool IsSameObject(const Object& other) const;
    friend bool operator==(const Object& a, const Object& b) { return a.IsSameObject(b); }

    // For backends: the reference and its owner (null when the backend is gone).
    RefHandle handle() const;
    std::shared_ptr<Backend> backend() const;
    // For backends: takes ownership of a new reference.
    static Object Adopt(const std::shared_ptr<Backend>& backend, RefHandle handle,
                        std::string className);

  private:
    friend class Value;
    friend struct Convert<Object>;
    explicit Object(std::shared_ptr<const Detail::ObjectRef> ref) : _ref(std::move(ref)) {}

    std::shared_ptr<const Detail::ObjectRef> _ref;
};

// Any class descriptor fits; a null reference reads as a null Object.
template <>
struct Convert<Object> {
    static std::string Descriptor() { return "Ljava/lang/Object;"; }
    static Value To(const Object& v) { return Value(v); }
    static Object From(const Value& v) {
        if (v.type() == Type::Object || (IsReference(v.type()) && v.isNull())) {
            const auto* ref = v.objectRef();
            return ref ? Object(*ref) : Object();
        }
        Detail::ThrowWrongType(v, Type::Object);
    }
};

}  // namespace Java
