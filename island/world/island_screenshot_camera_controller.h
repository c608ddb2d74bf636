// IslandScreenshotCameraController: the extra camera inside an island template
// that frames the island for its 825 x 825 picture. As the chosen building
// grows it reframes itself: each new level with an entry sets the camera's
// orthographic size and position; a level without one keeps the framing.
// Main thread.
#pragma once

#include <vector>

#include "island/world/building_view.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/rx/disposable.h"
#include "ui/screen/screenshot_camera_controller.h"

namespace Mirelo::IslandScene {

class IslandScreenshotCameraController : public ScreenshotCameraController {
  public:
    struct IslandScreenshotCameraData {
        int Level = 0;
        Engine::Vector3 Position;
        float size = 0;
    };

    ~IslandScreenshotCameraController() override;

    // Set in the template.
    Engine::Ref<BuildingView> targetBuilding;
    std::vector<IslandScreenshotCameraData> islandScreenshotCameraDatas;

    void Start() override;
    void OnDestroy() override;

    int currentLevel() const { return _currentLevel; }

  private:
    void OnLevel(int level);

    int _currentLevel = -1;
    Rx::Disposable _levelSubscription;
};

}  // namespace Mirelo::IslandScene
