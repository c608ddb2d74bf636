// Java methods played by C++ code: the Dispatcher a Java-side object or
// class forwards its calls to, and MethodTable, the usual dispatcher, a
// table of method name + signature -> handler.
//
//   Java::MethodTable statics;
//   statics.Add<int64_t()>("getUserId", [] { return int64_t{42}; });              // ()J
//   statics.Add<void(Java::Object)>("setVeloClient",
//       "(Lcom/tavrinex/orvalapp/feature/game/velo/bridge/api/VeloApi;)V",
//       [&](Java::Object client) { veloApi = client; });
//
// Signatures are written from the C++ types (see convert.h) unless given;
// a given one must agree with the types (a Java::Object stands for any
// class, a Java::Value for anything). A method is found as the Java side
// finds it: by name and parameter types, its result fitting the caller's.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/java/convert.h"
#include "platform/java/java_exception.h"
#include "platform/java/object.h"
#include "platform/java/signature.h"
#include "platform/java/value.h"

namespace Java {

struct CallInfo {
    std::string_view owner;  // dotted class (or interface) name
    std::string_view method;
    std::string_view signature;
    bool isStatic = false;
};

// What a Java-side object or class of C++ code answers calls with. May be
// called from several threads at once. A JavaException it throws plays a
// Java exception of that class; any other exception plays a
// java.lang.RuntimeException.
class Dispatcher {
  public:
    virtual ~Dispatcher() = default;
    virtual Value Invoke(const CallInfo& call, std::span<const Value> args) = 0;
};

namespace Detail {

// "getText(I)Ljava/lang/String; on com.a.B", with the signatures the method
// does have when only the signature is wrong.
[[noreturn]] void ThrowNoSuchMethod(const CallInfo& call, const std::vector<std::string>& others);
[[noreturn]] void ThrowIllegalArgument(std::string message);

template <class Sig>
struct TypedHandler;

template <class R, class... Args>
struct TypedHandler<R(Args...)> {
    static std::vector<std::string> ParameterDescriptors() {
        return {Convert<std::decay_t<Args>>::Descriptor()...};
    }
    static std::string ResultDescriptor() { return Convert<R>::Descriptor(); }

    template <class F>
    static std::function<Value(std::span<const Value>)> Wrap(F fn) {
        return [fn = std::move(fn)](std::span<const Value> args) -> Value {
            if (args.size() != sizeof...(Args))
                ThrowIllegalArgument("expected " + std::to_string(sizeof...(Args)) +
                                     " arguments, got " + std::to_string(args.size()));
            return Apply(fn, args, std::index_sequence_for<Args...>{});
        };
    }

  private:
    template <class F, std::size_t... I>
    static Value Apply(const F& fn, std::span<const Value> args, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            fn(Convert<std::decay_t<Args>>::From(args[I])...);
            return Value();
        } else {
            return Convert<R>::To(fn(Convert<std::decay_t<Args>>::From(args[I])...));
        }
    }
};

}  // namespace Detail

class MethodTable : public Dispatcher {
  public:
    using Handler = std::function<Value(std::span<const Value> args)>;

    // Adds (or replaces: a method is its name and parameter types) a handler
    // that takes and returns Values. Throws std::invalid_argument for a
    // malformed signature.
    MethodTable& AddRaw(std::string name, std::string signature, Handler handler);

    // A handler of C++ types; the signature is written from Sig (R(Args...)).
    template <class Sig, class F>
    MethodTable& Add(std::string name, F fn) {
        using T = Detail::TypedHandler<Sig>;
        std::string signature = "(";
        for (const auto& p : T::ParameterDescriptors())
            signature += p;
        signature += ")" + T::ResultDescriptor();
        if (signature.find('*') != std::string::npos)
            throw std::invalid_argument(name + ": a Java::Value needs a signature given as text");
        return AddRaw(std::move(name), std::move(signature), T::Wrap(std::move(fn)));
    }

    // A handler of C++ types under a given signature, which must agree with Sig.
    template <class Sig, class F>
    MethodTable& Add(std::string name, std::string signature, F fn) {
        using T = Detail::TypedHandler<Sig>;
        CheckAgrees(name, signature, T::ParameterDescriptors(), T::ResultDescriptor());
        return AddRaw(std::move(name), std::move(signature), T::Wrap(std::move(fn)));
    }

    // The handler that answers a call, or null. `others` (when given)
    // receives the signatures of same-named methods when none matches.
    std::shared_ptr<const Handler> Find(std::string_view name, std::string_view signature,
                                        std::vector<std::string>* others = nullptr) const;
    size_t size() const;

    // Runs the handler; java.lang.NoSuchMethodError when none answers.
    Value Invoke(const CallInfo& call, std::span<const Value> args) override;

  private:
    struct Entry {
        std::string signature;
        std::string parameters;
        std::string result;
        std::shared_ptr<const Handler> handler;
    };
    static void CheckAgrees(const std::string& name, const std::string& signature,
                            const std::vector<std::string>& parameters, const std::string& result);

    std::map<std::string, std::vector<Entry>, std::less<>> _methods;
};

}  // namespace Java
