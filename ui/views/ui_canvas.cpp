/*
 * Polls for a live camera from a routine, so canvas and camera may start in either order. Once one
 * is found the routine ends, even without a canvas to give it to.
 */
#include "ui/views/ui_canvas.h"

#include "platform/uikit/canvas.h"
#include "ui/views/ui_camera.h"

namespace Tavrinex::Navigation {

void UICanvas::Start() {
    StartRoutine(TakeCamera());
}

Async::Routine UICanvas::TakeCamera() {
    while (true) {
        UICamera* camera = UICamera::instance.Get();
        if (camera && camera->currentCamera.IsAlive()) {
            if (auto* canvas = GetComponent<UiKit::Canvas>())
                canvas->SetWorldCamera(camera->currentCamera.Get());
            co_return;
        }
        co_yield Async::WaitForEndOfFrame{};
    }
}

}  // namespace Tavrinex::Navigation
