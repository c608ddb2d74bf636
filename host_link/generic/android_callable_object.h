// AndroidCallableObject: calls by method name on a Java object, as instance
// calls on the object or static calls on its class, through the Java bridge.
//
//   AndroidCallableObject host(hostObject);
//   std::string text = host.Call<std::string>("getText", {std::string("key")});
//   host.StaticCall("onReady", {});
//
// The Java signature is written from the parameters and the result type:
//   parameters  bool, int8_t, char16_t, int16_t, int32_t, int64_t, float,
//               double, std::string (also const char*, std::string_view),
//               std::optional<std::string>, std::vector<std::string>,
//               Java::Object, Java::Value; an empty std::any is a null
//               java.lang.Object
//   results     the same kinds, except Java::Value and the string views
// Any other type is std::invalid_argument "Unsupported type " + its name,
// before anything is sent. Failures on the Java side are Java::JavaException.
#pragma once

#include <any>
#include <string_view>
#include <typeinfo>

#include "host_link/generic/callable_object.h"
#include "platform/java/object.h"

namespace Mirelo::Generic {

class AndroidCallableObject : public CallableObject {
  public:
    explicit AndroidCallableObject(Java::Object object) : _object(std::move(object)) {}

    const Java::Object& object() const { return _object; }

  protected:
    std::any DoCall(std::string_view method, const Parameters& parameters,
                    const std::type_info& result) override;
    void DoCall(std::string_view method, const Parameters& parameters) override;
    std::any DoStaticCall(std::string_view method, const Parameters& parameters,
                          const std::type_info& result) override;
    void DoStaticCall(std::string_view method, const Parameters& parameters) override;

  private:
    // A null result type is a call without a result.
    std::any Invoke(bool isStatic, std::string_view method, const Parameters& parameters,
                    const std::type_info* result) const;

    Java::Object _object;
};

}  // namespace Mirelo::Generic
