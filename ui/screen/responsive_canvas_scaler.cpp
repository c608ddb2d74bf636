#include "ui/screen/responsive_canvas_scaler.h"

#include "platform/engine/log.h"
#include "platform/rx/add_to.h"

namespace Mirelo {

void ResponsiveCanvasScaler::Start() {
    ScreenAspectManager* screen = _lazyScreenAspectManager.Value();
    if (!screen) {
        Engine::Log::Error("[ResponsiveCanvasScaler] no screen metrics; " + DebugName() +
                           " keeps its canvas scale");
        return;
    }
    Rx::AddTo(screen->DeviceInfoDidChange().ObserveOnMainThread().Subscribe(
                  [this](const ScreenAspectManager::DeviceInfo& info) {
                      // The value as delivered, not the service's latest: a
                      // later record is on its way and applies in its turn.
                      const float scale = ScreenAspectManager::EffectiveScaleFactor(
                          info, ScreenAspectManager::CurrentScreen().dpi);
                      if (UiKit::CanvasScaler* scaler = canvasScaler.Get())
                          scaler->SetScaleFactor(scale);
                      isCanvasScalerSetComplete = true;
                  }),
              *this);
}

}  // namespace Mirelo
