/*
 * Subscribes to the target building's level stream in Start and turns a level change into a lookup
 * in the authored list, whose first matching entry sets size and position.
 */
#include "island/world/island_screenshot_camera_controller.h"

#include "platform/engine/transform.h"

namespace Mirelo::IslandScene {

IslandScreenshotCameraController::~IslandScreenshotCameraController() {
    _levelSubscription.Dispose();
}

void IslandScreenshotCameraController::Start() {
    BuildingView* building = targetBuilding.Get();
    if (!building) return;
    // The handler holds a Ref and resolves it per level, so a delivery after the controller is
    // gone does nothing.
    Engine::Ref<IslandScreenshotCameraController> self(this);
    _levelSubscription = building->OnSetLevel().ObserveOnMainThread().Subscribe([self](int level) {
        if (IslandScreenshotCameraController* c = self.Get()) c->OnLevel(level);
    });
}

void IslandScreenshotCameraController::OnDestroy() {
    _levelSubscription.Dispose();
}

void IslandScreenshotCameraController::OnLevel(int level) {
    if (level == _currentLevel) return;
    // Stored before the lookup, so a level without an entry still counts as current.
    _currentLevel = level;
    for (const IslandScreenshotCameraData& data : islandScreenshotCameraDatas) {
        if (data.Level != level) continue;
        SetCameraSize(data.size);
        transform().SetPosition(data.Position);
        return;
    }
}

}  // namespace Mirelo::IslandScene
