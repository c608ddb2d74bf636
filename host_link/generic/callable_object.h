// CallableObject: the base of callables that hold something to let go of.
// Dispose does nothing here, and destruction calls it; a subclass that
// overrides Dispose calls it from its own destructor too, since a C++
// destructor only reaches the base's version.
#pragma once

#include "host_link/generic/i_callable.h"

namespace Mirelo::Generic {

class CallableObject : public ICallable {
  public:
    ~CallableObject() override { CallableObject::Dispose(); }

    virtual void Dispose() {}

  protected:
    CallableObject() = default;
    CallableObject(const CallableObject&) = default;
    CallableObject& operator=(const CallableObject&) = default;
};

}  // namespace Mirelo::Generic
