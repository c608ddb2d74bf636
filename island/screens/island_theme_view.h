// IslandThemeView: the root component of an island's template instance: the
// camera that takes the island's picture, the point the weekly review centres
// on and the camera size it wants (-1 keeps the island camera's size).
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "ui/screen/screenshot_camera_controller.h"

namespace Mirelo::IslandScene {

class IslandThemeView : public Engine::Component {
  public:
    Engine::Ref<ScreenshotCameraController> screenshotCamera;
    Engine::Ref<Engine::Transform> topPos;
    float reviewCameraSize = -1;
};

}  // namespace Mirelo::IslandScene
