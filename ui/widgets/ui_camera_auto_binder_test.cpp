/*
 * Runs the binder frame by frame, before and after a main camera exists, and reads the canvas's
 * camera back.
 */
#include "ui/widgets/ui_camera_auto_binder.h"

#include <gtest/gtest.h>

#include "ui/widgets/widgets_test_fixture.h"

namespace Mirelo {
namespace {

using UICameraAutoBinderTest = Testing::WidgetsFixture;

TEST_F(UICameraAutoBinderTest, GivesItsCanvasTheMainCameraOnceThereIsOne) {
    auto& canvas = *canvasRect->gameObject().GetComponent<UiKit::Canvas>();
    canvas.gameObject().AddComponent<UICameraAutoBinder>();
    // With no main camera yet, the update must leave the canvas as it is.
    Frame(kFrame);
    EXPECT_EQ(canvas.worldCamera(), nullptr);

    Gfx::Camera& camera = MakeCamera(5, 0.5f, "Main");
    camera.SetMainCamera(true);
    Frame(kFrame);
    EXPECT_EQ(canvas.worldCamera(), &camera);

    // A camera already set is kept.
    Gfx::Camera& other = MakeCamera(5, 0.5f, "Other");
    // "Main" is still the main camera, so a binder that rebound every frame would put it back
    // here.
    canvas.SetWorldCamera(&other);
    Frame(kFrame);
    EXPECT_EQ(canvas.worldCamera(), &other);
}

}  // namespace
}  // namespace Mirelo
