/*
 * Looks for the camera on this object until found, then returns that reference.
 */
#include "home/water_ball/water_ball_render_camera.h"

namespace Mirelo::HomeScene {

Gfx::Camera* WaterBallRenderCamera::renderCamera() {
    if (!_renderCamera) _renderCamera = GetComponent<Gfx::Camera>();
    return _renderCamera.Get();
}

}  // namespace Mirelo::HomeScene
