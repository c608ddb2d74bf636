// The island picture camera reframing itself as its building grows: each
// level with an entry sets size and place, a level without one keeps them.
#include "island/world/island_screenshot_camera_controller.h"

#include <gtest/gtest.h>

#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"
#include "platform/gfx/scene/camera.h"

namespace Mirelo::IslandScene {
namespace {

// Drives the controller through real frames on a manual clock. The building is assigned before the
// first Frame, because Start reads targetBuilding once and returns without subscribing when it is
// empty.
struct IslandScreenshotCameraTest : ::testing::Test {
    Engine::ManualClock clock;
    Engine::Runtime runtime{{.clock = &clock}};
    BuildingView* building = nullptr;
    Gfx::Camera* camera = nullptr;
    IslandScreenshotCameraController* controller = nullptr;

    IslandScreenshotCameraTest() {
        building = &Engine::GameObject::Create("Building").AddComponent<BuildingView>();
        auto& go = Engine::GameObject::Create("ScreenshotCamera");
        camera = &go.AddComponent<Gfx::Camera>();
        // Size 5 and the place below match no entry, so a passing check on level 1 proves that the
        // entry was applied.
        camera->SetOrthographicSize(5);
        go.transform().SetPosition({0, 0, -10});
        controller = &go.AddComponent<IslandScreenshotCameraController>();
        controller->targetBuilding = building;
        // Level 2 is left out and level 3 appears twice, which covers the lookup's two edge cases:
        // no match, and more than one match.
        controller->islandScreenshotCameraDatas = {{1, {1, 2, -10}, 3},
                                                   {3, {4, 5, -10}, 6},
                                                   {3, {9, 9, -10}, 9}};
        Frame();
    }
    void Frame() { runtime.loop().Frame(0.02); }
    void Level(int level) {
        building->SetLevel(level);
        Frame();  // the level reaches the camera on the main thread
    }
    Engine::Vector3 Position() const { return camera->transform().position(); }
};

TEST_F(IslandScreenshotCameraTest, EachLevelWithAnEntryFramesTheIslandItsWay) {
    Level(1);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 3);
    EXPECT_EQ(Position(), (Engine::Vector3{1, 2, -10}));
    EXPECT_EQ(controller->currentLevel(), 1);

    Level(2);  // no entry: the framing of level 1 stays
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 3);
    EXPECT_EQ(Position(), (Engine::Vector3{1, 2, -10}));
    // The level advances to 2 even though the framing is still that of level 1.
    EXPECT_EQ(controller->currentLevel(), 2);

    Level(3);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 6) << "the first entry of the level";
    EXPECT_EQ(Position(), (Engine::Vector3{4, 5, -10}));
}

TEST_F(IslandScreenshotCameraTest, TheSameLevelAgainLeavesAMovedCameraAlone) {
    Level(1);
    // Size 8 stands for a change made from outside. Applying the entry for level 1 a second time
    // would put the size back to 3.
    camera->SetOrthographicSize(8);
    Level(1);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 8);
}

}  // namespace
}  // namespace Mirelo::IslandScene
