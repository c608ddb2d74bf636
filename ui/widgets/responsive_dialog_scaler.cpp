/*
 * Compares a dialog's measured width with the screen's, both divided by the same scale factor, and
 * rescales the dialog only when it takes up too much. The control width is kept after the first
 * successful measurement, while the screen is read on each call.
 */
#include "ui/widgets/responsive_dialog_scaler.h"

#include "core/container/di_container.h"
#include "platform/engine/log.h"
#include "ui/screen/screen_aspect_manager.h"

namespace Mirelo {

ResponsiveDialogScaler::ResponsiveDialogScaler() = default;

ResponsiveDialogScaler::ResponsiveDialogScaler(DIContainer& container)
    : _lazyScreenAspectManager(container) {}

ResponsiveDialogScaler::~ResponsiveDialogScaler() = default;

void ResponsiveDialogScaler::UpdateScale() {
    auto* screen = _lazyScreenAspectManager.Value();
    if (!screen) {
        Engine::Log::Error("[ResponsiveDialogScaler] no screen metrics; scale left unchanged");
        return;
    }
    // ScaleFactor is always above 0 (it falls back to the density, then 1).
    const float scaleFactor = screen->ScaleFactor();
    if (!_controlWidth) {
        auto* group = _controlGroup.Get();
        // The width stays unset, so a later call can still measure.
        if (!group) return;
        _controlWidth = group->rect().width / scaleFactor;
    }
    const float screenWidth = ScreenAspectManager::CurrentScreen().width / scaleFactor;
    // With the default 0.9, a dialog of 360 on a screen of 375 gives 0.96 and is scaled by 360 /
    // 375 = 0.96. On 414 it gives about 0.87 and the current scale is left alone.
    if (!(screenWidth > 0) || *_controlWidth / screenWidth <= _percentage) return;
    if (auto* root = _scaleRoot.Get()) {
        const float s = *_controlWidth / STANDER_WIDTH;
        root->SetLocalScale({s, s, s});
    }
}

}  // namespace Mirelo
