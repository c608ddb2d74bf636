// IScreenAspectManager: what start-up asks of the screen metrics: to follow
// the host's device information while the start-up object lives. The UI
// layer's screen-metrics service implements it and is handed out under this
// interface by the service container.
#pragma once

namespace Mirelo {

class IScreenAspectManager {
  public:
    virtual ~IScreenAspectManager() = default;

    virtual void BindCallbacks() = 0;
    virtual void UnbindCallbacks() = 0;
};

}  // namespace Mirelo
