// A Java class found by its fully qualified name, with static calls:
//
//   Java::Class holder("com.tavrinex.orvalapp.feature.game.velo.bridge.BridgeHolder");
//   Java::Object host = holder.CallStatic<Java::Object>("getAndroidHost");  // ()Ljava/lang/Object;
//
// Signatures are written as for Object::Call. The class is looked up once,
// through the active backend; a missing class is a JavaException
// (java.lang.ClassNotFoundException).
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/java/object.h"

namespace Java {

class Class {
  public:
    // No class; calls fail with java.lang.NullPointerException.
    Class() = default;
    // Through Backend::Current().
    explicit Class(std::string_view name);
    Class(std::string_view name, const std::shared_ptr<Backend>& backend);

    bool IsNull() const { return _ref == nullptr; }
    // Dotted name, e.g. "com.a.B".
    const std::string& name() const { return _name; }

    template <class R = void, class... Args>
    R CallStatic(std::string_view method, const Args&... args) const {
        const std::vector<Value> values{ToValue(args)...};
        return Convert<R>::From(
            InvokeStatic(method, MakeSignature(values, Convert<R>::Descriptor()), values));
    }

    Value InvokeStatic(std::string_view method, std::string_view signature,
                       std::span<const Value> args) const;

  private:
    std::string _name;
    std::shared_ptr<const Detail::ObjectRef> _ref;
};

}  // namespace Java
