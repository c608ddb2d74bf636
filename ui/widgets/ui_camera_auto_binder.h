// UICameraAutoBinder: keeps its canvas drawn by the scene's main camera. A
// canvas made before its scene's camera (or left without one when the
// camera went) takes the main camera at the first frame one exists.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/uikit/canvas.h"

namespace Mirelo {

class UICameraAutoBinder : public Engine::Component {
  public:
    void Update() override;

  private:
    Engine::Ref<UiKit::Canvas> _lazyCanvas;
};

}  // namespace Mirelo
