/*
 * Passes the touch service's finger events to an EventSystem as pointer events, and lets the touch
 * service ask that EventSystem whether a point is over the UI. The handlers hold the EventSystem
 * by reference, so it must outlive the connection, which keeps the four subscriptions as members.
 */
#include "platform/uikit/touch_input_bridge.h"

#include "platform/engine/runtime.h"
#include "platform/input/finger.h"
#include "platform/input/touch.h"

namespace UiKit {

namespace {

class TouchInputConnection : public EventSystem::InputConnection {
  public:
    TouchInputConnection(EventSystem& events, Input::Touch& touch) {
        _overUi = touch.SetOverGuiTest(
            [&events](Engine::Vector2 point) { return events.IsPointerOverUi(point); });
        _down = touch.OnFingerDown.Subscribe([&events](const Input::Finger& finger) {
            events.PointerDown(finger.index(), finger.screenPosition());
        });
        _update = touch.OnFingerUpdate.Subscribe([&events](const Input::Finger& finger) {
            // A finger that went down this frame was pressed where it is.
            if (finger.down() || finger.screenPosition() == finger.lastScreenPosition()) return;
            events.PointerMove(finger.index(), finger.screenPosition());
        });
        _up = touch.OnFingerUp.Subscribe([&events](const Input::Finger& finger) {
            // A cancelled finger must not end in PointerUp(), which could complete a click;
            // PointerCancel() ends the press without one.
            if (finger.cancelled())
                events.PointerCancel(finger.index());
            else
                events.PointerUp(finger.index(), finger.screenPosition());
        });
    }

  private:
    // These are kept because the connection lasts as long as they do; dropping one would end its
    // part of it.
    Input::Subscription _overUi, _down, _update, _up;
};

}  // namespace

std::unique_ptr<EventSystem::InputConnection> MakeTouchInputConnection(EventSystem& events,
                                                                       Engine::Runtime& runtime) {
    return std::make_unique<TouchInputConnection>(events, runtime.Service<Input::Touch>());
}

}  // namespace UiKit
