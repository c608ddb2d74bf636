// CameraResizer: keeps its camera's visible width at 2 x defaultSize x
// defaultAspect world units (5.625 with the defaults) whatever the screen's
// aspect, by choosing the orthographic size once at start.
#pragma once

#include "platform/engine/component.h"

namespace Mirelo {

class CameraResizer : public Engine::Component {
  public:
    float defaultSize = 5;
    float defaultAspect = 0.5625f;

    void Start() override;
};

}  // namespace Mirelo
