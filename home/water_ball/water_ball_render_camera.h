// WaterBallRenderCamera: the scene's one holder of the camera through which
// the water balls are seen and tapped (the board casts tap rays through it).
#pragma once

#include "foundation/global/singleton.h"
#include "platform/engine/ref.h"
#include "platform/gfx/scene/camera.h"

namespace Mirelo::HomeScene {

class WaterBallRenderCamera : public Singleton<WaterBallRenderCamera> {
  public:
    // The camera on this object, looked up on first use and kept.
    Gfx::Camera* renderCamera();

  private:
    Engine::Ref<Gfx::Camera> _renderCamera;
};

}  // namespace Mirelo::HomeScene
