/*
 * Subscribes at start to the screen manager's device info and, on the main thread, turns each
 * report into the touch input's reference DPI.
 */
#include "ui/screen/touch_dpi_updater.h"

#include "platform/engine/log.h"
#include "platform/input/touch.h"
#include "platform/rx/add_to.h"

namespace Mirelo {

void TouchDpiUpdater::Start() {
    ScreenAspectManager* screen = _lazyScreenAspectManager.Value();
    if (!screen) {
        Engine::Log::Error("[TouchDpiUpdater] no screen metrics; the touch reference DPI stays");
        return;
    }
    Rx::AddTo(screen->DeviceInfoDidChange().ObserveOnMainThread().Subscribe(
                  [](const ScreenAspectManager::DeviceInfo& info) {
                      const float scale = ScreenAspectManager::EffectiveScaleFactor(
                          info, ScreenAspectManager::CurrentScreen().dpi);
                      // The cast drops the fraction: with a baseline of 160, a scale of 1.33 gives
                      // 212, not 212.8.
                      const int dpi = static_cast<int>(scale * ScreenAspectManager::BASELINE_DPI);
                      Input::Touch::Current().SetReferenceDpi(static_cast<float>(dpi));
                  }),
              *this);
}

}  // namespace Mirelo
