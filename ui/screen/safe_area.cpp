/*
 * Turns each device record from the screen metrics into new vertical offsets on this object's
 * panel, then publishes the offsets to followers. Start looks the panel up before subscribing,
 * because ApplySafeArea does nothing while that reference is dead.
 */
#include "ui/screen/safe_area.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/rx/add_to.h"
#include "platform/uikit/rect_transform.h"

namespace Mirelo {

void SafeArea::Start() {
    _panel = UiKit::RectTransform::Of(gameObject());
    ScreenAspectManager* screen = _lazyScreenAspectManager.Value();
    if (!screen) {
        Engine::Log::Error("[SafeArea] no screen metrics; " + DebugName() + " keeps its offsets");
        return;
    }
    Rx::AddTo(screen->DeviceInfoDidChange().ObserveOnMainThread().Subscribe(
                  [this](const Bridge::Client::DeviceInfo& info) { ApplySafeArea(info); }),
              *this);
}

void SafeArea::ApplySafeArea(const Bridge::Client::DeviceInfo& deviceInfo) {
    UiKit::RectTransform* panel = _panel.Get();
    if (!panel) return;
    // Only y is rewritten, and from the original paddings rather than the current offsets, so
    // repeated records do not add up: an original bottom padding of 10 and a reported 34 give 44
    // every time. The top is subtracted, as a negative offsetMax.y lowers the upper edge.
    Engine::Vector2 offsetMin = panel->offsetMin();
    Engine::Vector2 offsetMax = panel->offsetMax();
    switch (mode) {
        case PaddingMode::TopAndBottom:
            offsetMin.y = originalBottomPadding + deviceInfo.bottomPadding;
            panel->SetOffsetMin(offsetMin);
            offsetMax.y = originalTopPadding - deviceInfo.topPadding;
            panel->SetOffsetMax(offsetMax);
            break;
        case PaddingMode::Bottom:
            offsetMin.y = originalBottomPadding + deviceInfo.bottomPadding;
            panel->SetOffsetMin(offsetMin);
            break;
        case PaddingMode::Top:
            offsetMax.y = originalTopPadding - deviceInfo.topPadding;
            panel->SetOffsetMax(offsetMax);
            break;
        default:
            // Nothing moved, so nothing is published.
            return;
    }
    _setOffsetEvent.OnNext({panel->offsetMax(), panel->offsetMin()});
}

}  // namespace Mirelo
