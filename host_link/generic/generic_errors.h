// The errors of calls by method name. They mirror what a reflective call
// raises, so a caller can tell a missing method from a failing one:
//   MissingMethodException     no method of that name on the type
//   TargetException            an instance method called without an instance
//   TargetInvocationException  the method itself threw; the inner error is kept
//   InvalidCastException       a value of one type read as another
//   NotSupportedException      a kind that cannot be read at all
// Argument errors (wrong count, a value that does not fit a parameter) are
// std::invalid_argument.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include "host_link/generic/type_name.h"

namespace Mirelo::Generic {

class MissingMethodException : public std::runtime_error {
  public:
    MissingMethodException(std::string_view typeName, std::string_view method)
        : std::runtime_error("Method not found: " + std::string(typeName) + "." +
                             std::string(method)) {}
};

class TargetException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TargetInvocationException : public std::runtime_error {
  public:
    explicit TargetInvocationException(std::exception_ptr inner)
        : std::runtime_error("Exception has been thrown by the target of an invocation."),
          _inner(std::move(inner)) {}

    const std::exception_ptr& InnerException() const { return _inner; }

  private:
    std::exception_ptr _inner;
};

class InvalidCastException : public std::runtime_error {
  public:
    // "Unable to cast object of type 'int32_t' to type 'std::string'."; an
    // empty value (no result) reads as type 'void'.
    InvalidCastException(const std::type_info& from, const std::type_info& to)
        : std::runtime_error("Unable to cast object of type '" + TypeName(from) + "' to type '" +
                             TypeName(to) + "'.") {}
};

class NotSupportedException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace Mirelo::Generic
