// ResponsiveCanvasScaler: gives a UI canvas's scaler the device's scale
// factor, so canvas units are layout points. Island code waits on
// isCanvasScalerSetComplete before it lays out against the canvas.
#pragma once

#include "core/container/lazy.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/uikit/canvas_scaler.h"
#include "ui/screen/screen_aspect_manager.h"

namespace Mirelo {

class ResponsiveCanvasScaler : public Engine::Component {
  public:
    // The metrics come from the process-wide container, or from `container`.
    ResponsiveCanvasScaler() = default;
    explicit ResponsiveCanvasScaler(DIContainer& container) : _lazyScreenAspectManager(container) {}

    Engine::Ref<UiKit::CanvasScaler> canvasScaler;
    bool isCanvasScalerSetComplete = false;

    void Start() override;

  private:
    Lazy<ScreenAspectManager> _lazyScreenAspectManager;
};

}  // namespace Mirelo
