// INavigationStackDelegate: told just before its whole stack is dropped from
// the global stack.
#pragma once

namespace Mirelo::Navigation {

class INavigationStackDelegate {
  public:
    virtual ~INavigationStackDelegate() = default;

    virtual void PrepareForPopping() = 0;
};

}  // namespace Mirelo::Navigation
