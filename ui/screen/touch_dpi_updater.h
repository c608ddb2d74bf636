// TouchDpiUpdater: keeps the touch-gesture thresholds the same size in layout
// points on every device, by giving the touch input a reference DPI of the
// device's scale factor x 160.
#pragma once

#include "core/container/lazy.h"
#include "platform/engine/component.h"
#include "ui/screen/screen_aspect_manager.h"

namespace Mirelo {

class TouchDpiUpdater : public Engine::Component {
  public:
    TouchDpiUpdater() = default;
    explicit TouchDpiUpdater(DIContainer& container) : _lazyScreenAspectManager(container) {}

    void Start() override;

  private:
    Lazy<ScreenAspectManager> _lazyScreenAspectManager;
};

}  // namespace Mirelo
