/*
 * Sets the camera's orthographic size from its aspect.
 */
#include "ui/screen/camera_resizer.h"

#include "platform/engine/log.h"
#include "platform/gfx/scene/camera.h"

namespace Mirelo {

void CameraResizer::Start() {
    Gfx::Camera* camera = GetComponent<Gfx::Camera>();
    if (!camera) {
        Engine::Log::Error("[CameraResizer] no camera on " + DebugName());
        return;
    }
    // An aspect of 0.45 gives 5 x 0.5625 / 0.45 = 6.25.
    camera->SetOrthographicSize(defaultSize * defaultAspect / camera->aspect());
}

}  // namespace Mirelo
