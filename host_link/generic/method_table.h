// MethodTable<T>: the methods of a module type that can be called by name,
// declared by the type itself, since C++ cannot look them up at run time.
// A type T takes part by declaring
//
//   static const Generic::MethodTable<T>& CallableMethods();
//
// and building the table once:
//
//   const Generic::MethodTable<Island>& Island::CallableMethods() {
//       static const auto table = Generic::MethodTable<Island>()
//           .Add("GetLevel", &Island::GetLevel)                  // member function
//           .Add("Rename", [](Island& self, std::string name) { self.name = name; })
//           .AddStatic("Count", [] { return int32_t{14}; });     // no instance
//       return table;
//   }
//
// A call names the method and passes its parameters as a list of std::any.
// In the order they are checked, a call fails with:
//   MissingMethodException          no method of that name ("Method not found: T.name")
//   TargetException                 an instance method called without an instance
//   std::invalid_argument           the parameter count differs, or a parameter
//                                   does not read as its type (ArgumentAs)
//   TargetInvocationException       the method threw; InnerException() is what it threw
// The result is the method's return value in a std::any (decayed), empty for
// void. One method per name: declaring a name twice is std::invalid_argument.
#pragma once

#include <any>
#include <concepts>
#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "host_link/generic/call_values.h"
#include "host_link/generic/generic_errors.h"
#include "host_link/generic/type_name.h"

namespace Mirelo::Generic {

template <class T>
class MethodTable;

// A type that declares its callable methods.
template <class T>
concept DeclaresMethods = requires {
    { T::CallableMethods() } -> std::same_as<const MethodTable<T>&>;
};

namespace Detail {

template <class F>
struct Signature : Signature<decltype(&F::operator())> {};
template <class R, class... Args>
struct Signature<R (*)(Args...)> {
    using Result = R;
    using Arguments = std::tuple<Args...>;
};
template <class R, class C, class... Args>
struct Signature<R (C::*)(Args...)> {
    using Result = R;
    using Arguments = std::tuple<Args...>;
};
template <class R, class C, class... Args>
struct Signature<R (C::*)(Args...) const> {
    using Result = R;
    using Arguments = std::tuple<Args...>;
};

// Reads the parameters (unwrapped errors), then runs the call; what the call
// throws comes back wrapped.
template <class R, class... Args, class Run>
std::any CallWith(const Parameters& parameters, Run&& run) {
    return [&]<std::size_t... I>(std::index_sequence<I...>)->std::any {
        std::tuple<std::decay_t<Args>...> values{ArgumentAs<std::decay_t<Args>>(parameters[I])...};
        try {
            if constexpr (std::is_void_v<R>) {
                run(std::get<I>(values)...);
                return {};
            } else {
                return std::any(std::decay_t<R>(run(std::get<I>(values)...)));
            }
        } catch (...) {
            throw TargetInvocationException(std::current_exception());
        }
    }
    (std::index_sequence_for<Args...>{});
}

}  // namespace Detail

template <class T>
class MethodTable {
  public:
    // `self` is null for a call without an instance.
    using Invoker = std::function<std::any(T* self, const Parameters& parameters)>;

    struct Method {
        bool isStatic = false;
        std::size_t parameterCount = 0;
        Invoker invoke;  // parameters already counted; a static one ignores `self`
    };

    // Messages name the type as `typeName` (its C++ name by default).
    explicit MethodTable(std::string typeName = Generic::TypeName<T>())
        : _typeName(std::move(typeName)) {}

    const std::string& typeName() const { return _typeName; }

    // A member function of T or of a base of T.
    template <class C, class R, class... Args>
    requires std::derived_from<T, C> MethodTable& Add(std::string name, R (C::*method)(Args...)) {
        return AddMember<R, Args...>(std::move(name), method);
    }
    template <class C, class R, class... Args>
    requires std::derived_from<T, C> MethodTable& Add(std::string name,
                                                      R (C::*method)(Args...) const) {
        return AddMember<R, Args...>(std::move(name), method);
    }

    // A callable whose first parameter is the instance (T& or const T&).
    template <class F>
    requires(!std::is_member_function_pointer_v<F>) MethodTable& Add(std::string name, F fn) {
        using Sig = Detail::Signature<std::decay_t<F>>;
        return AddInstance<typename Sig::Result>(std::move(name), std::move(fn),
                                                 std::type_identity<typename Sig::Arguments>{});
    }

    // A method without an instance.
    template <class F>
    MethodTable& AddStatic(std::string name, F fn) {
        using Sig = Detail::Signature<std::decay_t<F>>;
        return AddStaticMethod<typename Sig::Result>(std::move(name), std::move(fn),
                                                     std::type_identity<typename Sig::Arguments>{});
    }

    // A method that reads its own parameters; `parameterCount` is checked first.
    MethodTable& AddRaw(std::string name, bool isStatic, std::size_t parameterCount,
                        Invoker invoke) {
        if (!invoke) throw std::invalid_argument(_typeName + "." + name + ": no invoker");
        auto [it, added] = _methods.try_emplace(std::move(name));
        if (!added) throw std::invalid_argument(_typeName + "." + it->first + " declared twice");
        it->second = Method{isStatic, parameterCount, std::move(invoke)};
        return *this;
    }

    // Null when there is no method of that name.
    const Method* Find(std::string_view name) const {
        auto it = _methods.find(name);
        return it == _methods.end() ? nullptr : &it->second;
    }

    // Calls the named method on `self` (null: without an instance); the
    // errors are those in the header.
    std::any Invoke(T* self, std::string_view name, const Parameters& parameters) const {
        const Method* method = Find(name);
        if (!method) throw MissingMethodException(_typeName, name);
        if (!method->isStatic && self == nullptr)
            throw TargetException("Non-static method requires a target: " + _typeName + "." +
                                  std::string(name));
        if (parameters.size() != method->parameterCount)
            throw std::invalid_argument("Parameter count mismatch: " + _typeName + "." +
                                        std::string(name) + " takes " +
                                        std::to_string(method->parameterCount) + ", got " +
                                        std::to_string(parameters.size()));
        return method->invoke(self, parameters);
    }

  private:
    template <class R, class... Args, class M>
    MethodTable& AddMember(std::string name, M method) {
        return AddRaw(std::move(name), false, sizeof...(Args),
                      [method](T* self, const Parameters& parameters) {
                          return Detail::CallWith<R, Args...>(parameters,
                                                              [&](auto&... args) -> decltype(auto) {
                                                                  return (self->*method)(args...);
                                                              });
                      });
    }

    template <class R, class F, class... Args>
    MethodTable& AddStaticMethod(std::string name, F fn, std::type_identity<std::tuple<Args...>>) {
        return AddRaw(std::move(name), true, sizeof...(Args),
                      [fn = std::move(fn)](T*, const Parameters& parameters) {
                          return Detail::CallWith<R, Args...>(
                              parameters,
                              [&](auto&... args) -> decltype(auto) { return fn(args...); });
                      });
    }

    template <class R, class F, class Self, class... Args>
    MethodTable& AddInstance(std::string name, F fn,
                             std::type_identity<std::tuple<Self, Args...>>) {
        static_assert(std::is_same_v<std::remove_cvref_t<Self>, T> && std::is_reference_v<Self>,
                      "an instance method's first parameter is T& or const T&");
        return AddRaw(std::move(name), false, sizeof...(Args),
                      [fn = std::move(fn)](T* self, const Parameters& parameters) {
                          return Detail::CallWith<R, Args...>(
                              parameters,
                              [&](auto&... args) -> decltype(auto) { return fn(*self, args...); });
                      });
    }

    std::string _typeName;
    std::map<std::string, Method, std::less<>> _methods;
};

}  // namespace Mirelo::Generic
