// Cancellable: something that can be called off, such as a bus subscription.
#pragma once

namespace Mirelo::Events {

class Cancellable {
  public:
    virtual ~Cancellable() = default;
    virtual void Cancel() = 0;
};

}  // namespace Mirelo::Events
