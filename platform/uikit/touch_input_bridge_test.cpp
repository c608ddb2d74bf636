// Fingers of the touch service reach the EventSystem as pointers, and the
// touch service's over-UI test asks the UI ray cast.
#include "platform/uikit/touch_input_bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/touch.h"
#include "platform/uikit/ui_test_support.h"

namespace UiKit {
namespace {

using Lines = std::vector<std::string>;

class TouchInputBridgeTest : public Testing::UiTest {
  protected:
    // The button covers 100 x 100 around the screen's centre (200, 400), so (210, 410) is on it
    // while (300, 600) and (20, 40) are not.
    TouchInputBridgeTest() {
        Image& image = MakeImage("Button", rectOf(MakeCanvas()), {100, 100});
        image.gameObject().AddComponent<Testing::PointerRecorder>(events);
    }

    void Push(int id, Input::TouchPhase phase, Engine::Vector2 p) {
        touch.source().PushTouch(id, phase, p);
    }
    void Frame() { runtime.loop().Frame(0.02); }

    Input::Touch& touch = Input::Touch::Current();
    // This is the recorder's list of what the button received, not the EventSystem.
    Testing::EventLog events;
};

TEST_F(TouchInputBridgeTest, AFingerPressesMovesAndReleasesAPointer) {
    Push(4, Input::TouchPhase::Began, {200, 400});
    Frame();
    EXPECT_TRUE(EventSystem::Current().IsPointerDown(4));
    Push(4, Input::TouchPhase::Moved, {300, 600});
    Frame();
    EXPECT_EQ(EventSystem::Current().pointer(4)->position, Engine::Vector2(300, 600));
    // The finger returns to the button before it lifts, so the release counts as a click. Both
    // touches are pushed before one frame, which must handle them in order.
    Push(4, Input::TouchPhase::Moved, {210, 410});
    Push(4, Input::TouchPhase::Ended, {210, 410});
    Frame();
    EXPECT_FALSE(EventSystem::Current().IsPointerDown(4));
    EXPECT_EQ(events.lines, (Lines{"Button:down", "Button:up", "Button:click"}));
}

TEST_F(TouchInputBridgeTest, ACancelledTouchDoesNotClick) {
    Push(1, Input::TouchPhase::Began, {200, 400});
    Frame();
    // The button still hears the pointer go up, so it can leave its pressed state, but no click
    // follows.
    Push(1, Input::TouchPhase::Cancelled, {200, 400});
    Frame();
    EXPECT_EQ(events.lines, (Lines{"Button:down", "Button:up"}));
}

TEST_F(TouchInputBridgeTest, FingersKnowWhetherTheyAreOverTheUi) {
    std::vector<bool> overUi;
    // The over-UI answer is already there when the down event arrives. The subscription is held in
    // a variable so that it lasts through the frame.
    auto sub = touch.OnFingerDown.Subscribe(
        [&](const Input::Finger& f) { overUi.push_back(f.StartedOverGui()); });
    Push(1, Input::TouchPhase::Began, {200, 400});
    Push(2, Input::TouchPhase::Began, {20, 40});
    Frame();
    EXPECT_EQ(overUi, (std::vector<bool>{true, false}));
    // The same test can be asked for a bare point, with no finger involved.
    EXPECT_TRUE(touch.PointOverGui({200, 400}));
    EXPECT_FALSE(touch.PointOverGui({20, 40}));
}

}  // namespace
}  // namespace UiKit
