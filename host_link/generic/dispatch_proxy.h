// DispatchProxy: the base of an interface's forwarding class, the C++ stand-in
// for a run-time interface proxy. An interface that can be proxied declares,
// beside its method table (method_table.h), a nested class Proxy that
// implements every operation by forwarding it by name:
//
//   struct IScore {
//       virtual ~IScore() = default;
//       virtual int32_t Add(int32_t points) = 0;
//       static const Generic::MethodTable<IScore>& CallableMethods();
//       class Proxy;
//   };
//   class IScore::Proxy : public IScore, public Generic::DispatchProxy {
//     public:
//       int32_t Add(int32_t points) override { return Forward<int32_t>("Add", points); }
//   };
//
// Whoever derives from the Proxy (NativeDelegate<T>) decides what Invoke does.
#pragma once

#include <any>
#include <string_view>
#include <type_traits>

#include "host_link/generic/call_values.h"

namespace Mirelo::Generic {

class DispatchProxy {
  public:
    virtual ~DispatchProxy() = default;

  protected:
    // One call of the interface: the method's name and its arguments; the
    // result in a std::any (empty for none). Const, so that const and
    // non-const operations forward alike.
    virtual std::any Invoke(std::string_view method, const Parameters& parameters) const = 0;

    // For the forwarding class: passes the arguments by value and reads the
    // result as R.
    template <class R = void, class... Args>
    R Forward(std::string_view method, const Args&... args) const {
        return ResultCast<R>(Invoke(method, Parameters{std::any(args)...}));
    }
};

}  // namespace Mirelo::Generic
