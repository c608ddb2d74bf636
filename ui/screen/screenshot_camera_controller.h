// ScreenshotCameraController: renders the camera on its object into an image
// of a chosen size. The camera stays disabled between screenshots; the island
// scene's screenshot controller builds on this one.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace Gfx {
class Camera;
class Texture2D;
}  // namespace Gfx

namespace Mirelo {

class ScreenshotCameraController : public Engine::Component {
  public:
    void SetCameraSize(float orthographicSize);

    // An opaque picture of size.x x size.y pixels held in CPU memory (not
    // uploaded); the caller owns it. Null, with a logged error, without a
    // camera, a GL device or a positive size.
    virtual std::shared_ptr<Gfx::Texture2D> TakeScreenshot(Engine::Vector2Int size);

  protected:
    // The camera on this object, looked up until one is found.
    Gfx::Camera* camera();

  private:
    Engine::Ref<Gfx::Camera> _lazyCamera;
};

}  // namespace Mirelo
