// NativeDelegate<T>: an object of the interface T whose every call is passed
// to the same method of another object of T, by name through T's method
// table. The method's result is the call's result; an exception the method
// throws is the call's exception as it was thrown (the table's invocation
// wrapper is taken off).
//
//   std::shared_ptr<IScore> score = Generic::NativeDelegate<IScore>::Create(realScore);
//   score->Add(5);  // realScore->Add(5), through IScore::CallableMethods()
//
// T declares CallableMethods() and its forwarding class T::Proxy (see
// dispatch_proxy.h). A delegate made over no instance fails every call with
// TargetException.
#pragma once

#include <any>
#include <concepts>
#include <exception>
#include <memory>
#include <string_view>

#include "host_link/generic/dispatch_proxy.h"
#include "host_link/generic/generic_errors.h"
#include "host_link/generic/method_table.h"

namespace Mirelo::Generic {

template <class T>
concept Delegatable = DeclaresMethods<T> && std::derived_from<typename T::Proxy, T> &&
    std::derived_from<typename T::Proxy, DispatchProxy>;

template <Delegatable T>
class NativeDelegate final : public T::Proxy {
    struct PassKey {};

  public:
    static std::shared_ptr<T> Create(std::shared_ptr<T> instance) {
        return std::make_shared<NativeDelegate>(PassKey{}, std::move(instance));
    }

    NativeDelegate(PassKey, std::shared_ptr<T> instance) : _instance(std::move(instance)) {}

  protected:
    std::any Invoke(std::string_view method, const Parameters& parameters) const override {
        try {
            return T::CallableMethods().Invoke(_instance.get(), method, parameters);
        } catch (const TargetInvocationException& wrapped) {
            if (wrapped.InnerException()) std::rethrow_exception(wrapped.InnerException());
            throw;
        }
    }

  private:
    std::shared_ptr<T> _instance;
};

}  // namespace Mirelo::Generic
