// The errors that the stream operators raise themselves.
#pragma once

#include <stdexcept>

namespace Rx {

// Raised by Timeout when no value arrives in time.
class TimeoutException : public std::runtime_error {
  public:
    TimeoutException() : std::runtime_error("The operation has timed out.") {}
};

// Raised by First when the stream ends without a (matching) value.
class NoElementsException : public std::runtime_error {
  public:
    NoElementsException() : std::runtime_error("Sequence contains no elements.") {}
};

}  // namespace Rx
