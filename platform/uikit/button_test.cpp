/*
 * Sends pointer events through the event system to a button on an image and counts what its click
 * stream delivers.
 */
#include "platform/uikit/button.h"

#include <gtest/gtest.h>

#include "platform/uikit/event_system.h"
#include "platform/uikit/ui_test_support.h"

namespace UiKit {
namespace {

using ButtonTest = Testing::UiTest;

TEST_F(ButtonTest, ClicksReachTheStreamOnlyWhileInteractable) {
    RectTransform& canvas = rectOf(MakeCanvas());
    Image& image = MakeImage("Button", canvas, {100, 60});
    Button& button = image.gameObject().AddComponent<Button>();
    int clicks = 0;
    auto subscription = button.OnClickAsObservable().Subscribe([&](Rx::Unit) { ++clicks; });
    EventSystem& system = EventSystem::Current();
    auto tap = [&](Engine::Vector2 down, Engine::Vector2 up) {
        system.PointerDown(0, down);
        system.PointerMove(0, up);
        system.PointerUp(0, up);
    };

    // The pointer moves by 5 in each direction but is released on the button, so this still counts
    // as a click.
    tap({200, 400}, {205, 405});
    EXPECT_EQ(clicks, 1);
    tap({200, 400}, {200, 100});  // released off the button
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(false);
    tap({200, 400}, {200, 400});
    EXPECT_EQ(clicks, 1);
    // The click refused above is not delivered late: the count goes to 2, not 3.
    button.SetInteractable(true);
    tap({200, 400}, {200, 400});
    EXPECT_EQ(clicks, 2);
    subscription.Dispose();
}

}  // namespace
}  // namespace UiKit
