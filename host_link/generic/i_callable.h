// ICallable: calls by method name on something that has methods: a Java
// object (AndroidCallableObject) or an object of the module
// (VeloApplicationProxy<T>). Parameters are a list of std::any; the caller
// picks the result type:
//
//   int32_t level = callable.Call<int32_t>("getLevel", {std::string("island")});
//   callable.Call("reset", {});
//   callable.StaticCall("log", {"text"});
//
// The front calls are fixed; an implementation fills in the four protected
// operations, in this order: the instance call with a result, without one,
// then the static call with a result, without one. A "with result" operation
// gets the C++ type the caller asked for and returns a value of that type,
// or any other value, which the front reads with ResultCast<R> (so a result
// of another type is an InvalidCastException).
#pragma once

#include <any>
#include <string_view>
#include <typeinfo>

#include "host_link/generic/call_values.h"

namespace Mirelo::Generic {

class ICallable {
  public:
    virtual ~ICallable() = default;

    template <class R>
    R Call(std::string_view method, const Parameters& parameters) {
        return ResultCast<R>(DoCall(method, parameters, typeid(R)));
    }
    void Call(std::string_view method, const Parameters& parameters) { DoCall(method, parameters); }

    template <class R>
    R StaticCall(std::string_view method, const Parameters& parameters) {
        return ResultCast<R>(DoStaticCall(method, parameters, typeid(R)));
    }
    void StaticCall(std::string_view method, const Parameters& parameters) {
        DoStaticCall(method, parameters);
    }

  protected:
    virtual std::any DoCall(std::string_view method, const Parameters& parameters,
                            const std::type_info& result) = 0;
    virtual void DoCall(std::string_view method, const Parameters& parameters) = 0;
    virtual std::any DoStaticCall(std::string_view method, const Parameters& parameters,
                                  const std::type_info& result) = 0;
    virtual void DoStaticCall(std::string_view method, const Parameters& parameters) = 0;
};

}  // namespace Mirelo::Generic
