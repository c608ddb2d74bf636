// UICanvas: gives the canvas on its object the routed screens' camera
// (UICamera::instance's currentCamera), trying at the end of every frame
// from its start until one is available.
#pragma once

#include "platform/async/routine.h"
#include "platform/engine/component.h"

namespace Tavrinex::Navigation {

class UICanvas : public Engine::Component {
  public:
    void Start() override;

  private:
    Async::Routine TakeCamera();
};

}  // namespace Tavrinex::Navigation
