// IslandThemeView: the root component of an island's template instance: the
// camera that takes the island's picture, the point the weekly review centres
// on and the camera size it wants (-1 keeps the island camera's size), and
// the island's snapshot-share trigger, if it has one.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "island/story/island_share_trigger.h"
#include "ui/screen/screenshot_camera_controller.h"

namespace Mirelo::IslandScene {

class IslandThemeView : public Engine::Component {
  public:
    Engine::Ref<ScreenshotCameraController> screenshotCamera;
    Engine::Ref<Engine::Transform> topPos;
    float reviewCameraSize = -1;
    Engine::Ref<IslandShareTrigger> islandShareTrigger;
};

}  // namespace Mirelo::IslandScene
