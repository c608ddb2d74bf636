// IslandStoryTrigger: a click on its collider runs its action; the marker
// shows and hides without the collider.
#include "island/story/island_story_trigger.h"

#include <gtest/gtest.h>

#include <optional>

#include "island/services/island_service_test_fixture.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/gfx/scene/camera.h"
#include "platform/physics2d/box_collider_2d.h"
#include "platform/physics2d/pointer_collider_dispatcher.h"

namespace Mirelo::IslandScene {
namespace {

// Builds one trigger with a marker child and plays pointer input through the real dispatcher. The
// members initialise in the order written, so the scene must stay above the object, and the object
// above its marker and trigger.
struct IslandStoryTriggerTest : Testing::IslandServiceFixture {
    Engine::Scene& scene = Engine::World::Current().CreateScene("Island");
    Gfx::Camera* camera = nullptr;
    Engine::GameObject& object = scene.CreateGameObject("StoryTrigger");
    Engine::GameObject& marker =
        Engine::World::Current().CreateGameObject("Marker", &object.transform());
    IslandStoryTrigger& trigger = object.AddComponent<IslandStoryTrigger>();
    Physics2D::PointerColliderDispatcher& pointer = Physics2D::PointerColliderDispatcher::Current();
    int clicks = 0;

    IslandStoryTriggerTest() {
        auto& cameraObject = scene.CreateGameObject("Main Camera");
        // Stands back from the plane z = 0, where the collider and the tested points lie.
        cameraObject.transform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<Gfx::Camera>();
        // A unit box around the origin reaches 0.5 to each side, so the point at x = 3 is well
        // outside it.
        object.AddComponent<Physics2D::BoxCollider2D>(Engine::Vector2{1, 1});
        trigger.triggerSprite = marker.transform();
        pointer.SetCamera(*camera);
        // The dispatcher is shared, so a pointer left by an earlier test is cleared before the
        // first frame.
        pointer.SetPointer(std::nullopt);
        Frame();
    }
    // Converts the world point to screen coordinates, as the dispatcher expects, and runs a frame
    // so that the new state is handled.
    void Pointer(Engine::Vector3 world, bool pressed) {
        const Engine::Vector3 s = camera->WorldToScreenPoint(world);
        pointer.SetPointer(Physics2D::PointerState{{s.x, s.y}, pressed, false});
        Frame();
    }
};

TEST_F(IslandStoryTriggerTest, APressReleasedOverTheColliderRunsTheAction) {
    Pointer({0, 0, 0}, true);
    Pointer({0, 0, 0}, false);  // no action yet: nothing to run
    trigger.SetTriggerDidClickAction([this] { ++clicks; });
    Pointer({0, 0, 0}, true);
    EXPECT_EQ(clicks, 0) << "runs on release, not on press";
    Pointer({0, 0, 0}, false);
    EXPECT_EQ(clicks, 1);
    // Pressed on the trigger, released away from it.
    Pointer({0, 0, 0}, true);
    // The pointer leaves while still pressed, so the release happens off the collider and must not
    // count.
    Pointer({3, 0, 0}, true);
    Pointer({3, 0, 0}, false);
    EXPECT_EQ(clicks, 1);
}

TEST_F(IslandStoryTriggerTest, EnablingShowsAndHidesTheMarkerNotTheTrigger) {
    trigger.SetTriggerEnable(false);
    EXPECT_FALSE(marker.activeSelf());
    EXPECT_TRUE(object.activeSelf());
    trigger.SetTriggerEnable(true);
    EXPECT_TRUE(marker.activeSelf());
}

}  // namespace
}  // namespace Mirelo::IslandScene
