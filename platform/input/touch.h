// The touch-gesture service of a runtime: it drains the InputSource once per
// frame, in the frame loop's Input phase on unscaled time, turns the raw
// touches (and the mouse, as one finger) into Fingers and fires the finger
// events. Main thread only; feed the source from any thread.
//
// One frame of the Input phase:
//   1. fingers released at the previous frame are dropped; the others move
//      their current position to the last one and age by the unscaled step;
//   2. the source's events are applied in arrival order;
//   3. each finger is tested against the over-UI test, recorded for snapshot
//      queries, and a released one is classed as tap or swipe (or neither);
//   4. events, in this order over all fingers: OnFingerDown, OnFingerUpdate
//      (every finger held this frame, the one released this frame too, so no
//      movement is lost), OnFingerOld, then per released finger OnFingerTap,
//      OnFingerSwipe and OnFingerUp. The tap and swipe flags are set before
//      any of them fires.
//
// Fingers released this frame stay in the list until the next Input phase, so
// a later phase (a camera in LateUpdate) still sees their last movement.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/frame_loop.h"
#include "platform/engine/math.h"
#include "platform/input/event.h"
#include "platform/input/finger.h"
#include "platform/input/input_source.h"
#include "platform/input/touch_settings.h"

namespace Engine {
class Runtime;
}

namespace Input {

class Touch {
  public:
    // Whether a screen point lies on a UI element; registered by the UI toolkit.
    using OverGuiTest = std::function<bool(Engine::Vector2 screenPoint)>;

    explicit Touch(Engine::Runtime& runtime);
    ~Touch();
    Touch(const Touch&) = delete;
    Touch& operator=(const Touch&) = delete;

    // The service of the current runtime, made on first use. Throws
    // Engine::NoRuntimeError when no runtime exists.
    static Touch& Current();

    InputSource& source() { return _source; }
    const InputSource& source() const { return _source; }
    ScreenInfo screen() const { return _source.screen(); }

    const TouchSettings& settings() const { return _settings; }
    // A field that is not finite, is negative, or is a DPI of 0 or less is
    // refused with a logged warning and keeps its previous value.
    void SetSettings(const TouchSettings& settings);
    void SetReferenceDpi(float referenceDpi);
    // referenceDpi / screen DPI (the default DPI when the screen has none).
    float ScalingFactor() const;

    // Every finger of this frame, in the order they went down.
    FingerList GetFingers(bool ignoreIfStartedOverGui = false, bool ignoreIfOverGui = false) const;
    size_t FingerCount() const { return _fingers.size(); }
    // The finger with that platform id in this frame, or null.
    const Finger* FindFinger(int index) const;
    // The mouse wheel of this frame, positive away from the user.
    float wheelDelta() const { return _wheelDelta; }
    // Whether the key went down since the previous frame (see
    // InputSource::PushKeyDown).
    bool GetKeyDown(char key) const;

    // Replaces the over-UI test until the returned subscription ends (a later
    // registration is not undone by an earlier one ending). No test: nothing
    // is over the UI. A test that throws is logged and reads as false.
    [[nodiscard]] Subscription SetOverGuiTest(OverGuiTest test);
    bool PointOverGui(Engine::Vector2 screenPoint) const;

    // The fingers' pinch with the mouse wheel of this frame folded in: a wheel
    // step away from the user zooms in, giving a ratio of 1 - wheelSensitivity
    // and a scale of 1 + wheelSensitivity; towards the user the opposite.
    float GetPinchScale(const FingerList& fingers, float wheelSensitivity = 0) const;
    float GetPinchRatio(const FingerList& fingers, float wheelSensitivity = 0) const;

    Event<Finger> OnFingerDown;
    Event<Finger> OnFingerUpdate;
    Event<Finger> OnFingerUp;
    Event<Finger> OnFingerTap;
    Event<Finger> OnFingerSwipe;
    Event<Finger> OnFingerOld;

  private:
    struct GuiTest {
        OverGuiTest test;
        uint64_t generation = 0;
    };
    struct RecentTap {
        Engine::Vector2 position;
        double time;
        int count;
    };

    void Update();
    void ApplyEvents(std::vector<TouchEvent> events);
    Finger* FindMutable(int index);
    Finger& AddFinger(int index, Engine::Vector2 position);
    void Classify(Finger& finger, double now);
    int CountTap(Engine::Vector2 position, double now, float scalingFactor);

    Engine::FrameLoop& _loop;
    InputSource _source;
    TouchSettings _settings;
    std::vector<std::unique_ptr<Finger>> _fingers;
    // Events of a finger id that came back down in the frame it was lifted;
    // they wait for the next frame.
    std::vector<TouchEvent> _deferred;
    std::vector<RecentTap> _recentTaps;
    float _wheelDelta = 0;
    std::vector<char> _keysDown;
    std::shared_ptr<GuiTest> _guiTest = std::make_shared<GuiTest>();
    Engine::FrameLoop::HookHandle _hook;
};

}  // namespace Input
