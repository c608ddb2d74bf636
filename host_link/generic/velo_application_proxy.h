// VeloApplicationProxy<T>: an ICallable over an object of the module. A call
// finds the method of that name in T's declared table (see method_table.h)
// and runs it on the instance; a static call runs it without one, so only
// methods declared static answer it.
//
//   Generic::VeloApplicationProxy<Island> proxy(island);
//   int32_t level = proxy.Call<int32_t>("GetLevel", {});
//
// Call<R> reads the result with ResultCast<R>: a method without a result
// gives R{} for an R that can be empty, and a result of another type is an
// InvalidCastException. The call errors are MethodTable's: an exception the
// method throws arrives wrapped in TargetInvocationException, as from a
// reflective call. The table is T's, the type the proxy is made over; a
// subclass's own methods need a proxy over the subclass.
#pragma once

#include <any>
#include <memory>
#include <string_view>
#include <typeinfo>

#include "host_link/generic/i_callable.h"
#include "host_link/generic/method_table.h"

namespace Mirelo::Generic {

template <DeclaresMethods T>
class VeloApplicationProxy : public ICallable {
  public:
    // A null instance still answers static calls; instance calls fail with
    // TargetException.
    explicit VeloApplicationProxy(std::shared_ptr<T> instance) : _instance(std::move(instance)) {}

    const std::shared_ptr<T>& instance() const { return _instance; }

  protected:
    std::any DoCall(std::string_view method, const Parameters& parameters,
                    const std::type_info&) override {
        return T::CallableMethods().Invoke(_instance.get(), method, parameters);
    }
    void DoCall(std::string_view method, const Parameters& parameters) override {
        T::CallableMethods().Invoke(_instance.get(), method, parameters);
    }
    std::any DoStaticCall(std::string_view method, const Parameters& parameters,
                          const std::type_info&) override {
        return T::CallableMethods().Invoke(nullptr, method, parameters);
    }
    void DoStaticCall(std::string_view method, const Parameters& parameters) override {
        T::CallableMethods().Invoke(nullptr, method, parameters);
    }

  private:
    std::shared_ptr<T> _instance;
};

}  // namespace Mirelo::Generic
