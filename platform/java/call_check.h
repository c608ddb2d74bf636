// The checks around every call, whatever the backend: the signature is well
// formed, the arguments fit it and belong to the callee's backend, and the
// result fits what the caller asked for. Internal to the bridge.
#pragma once

#include <span>
#include <string_view>

#include "platform/java/signature.h"
#include "platform/java/value.h"

namespace Java::Detail {

// Throws JavaException (java.lang.IllegalArgumentException).
Signature CheckCall(const Backend& backend, std::string_view owner, std::string_view method,
                    std::string_view signature, std::span<const Value> args);

// A void result for "V"; throws java.lang.ClassCastException when the
// backend's value does not fit.
Value CheckResult(Value result, const Signature& signature, std::string_view owner,
                  std::string_view method);

}  // namespace Java::Detail
