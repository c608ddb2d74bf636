// PushingEmptyStackException: the global stack only takes stacks that hold
// at least one element.
#pragma once

#include <stdexcept>

namespace Mirelo::Navigation {

class PushingEmptyStackException : public std::logic_error {
  public:
    PushingEmptyStackException() : std::logic_error("Pushing an empty stack is not allowed") {}
};

}  // namespace Mirelo::Navigation
