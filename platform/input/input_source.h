// The raw input of one runtime: touches, the mouse and key presses, fed by code (tests,
// the development host, a platform bridge) rather than read from the OS, plus
// the screen's size and DPI. The Touch service drains it once per frame.
//
// Events are kept in arrival order, so a touch that begins and ends between two
// frames still reaches the gesture layer as a down and an up. Safe from any
// thread: the host may deliver touches on its own UI thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/engine/math.h"

namespace Input {

enum class TouchPhase {
    Began,
    Moved,
    Stationary,
    Ended,
    Cancelled,
};

const char* TouchPhaseName(TouchPhase phase);

// Screen pixels, (0, 0) at the bottom-left corner, y up.
struct TouchEvent {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Engine::Vector2 position;
};

struct ScreenInfo {
    int width = 1080;
    int height = 1920;
    // 0 when the platform does not know it; the touch settings' default DPI is
    // used then.
    float dpi = 0;
};

enum class MouseButton : int { Left = 0, Right = 1, Middle = 2 };

class InputSource {
  public:
    // The id under which the mouse shows up as a touch while any button is held.
    static constexpr int kMouseFingerId = -1;

    InputSource() = default;
    InputSource(const InputSource&) = delete;
    InputSource& operator=(const InputSource&) = delete;

    // One touch event. Events with a non-finite position, or with the mouse's
    // id, are dropped with a logged warning.
    void PushTouch(int fingerId, TouchPhase phase, Engine::Vector2 position);
    void PushTouch(const TouchEvent& event) {
        PushTouch(event.fingerId, event.phase, event.position);
    }

    // The mouse: moving it with a button held moves its finger; the first
    // button pressed puts the finger down and the last one released lifts it.
    void SetMousePosition(Engine::Vector2 position);
    void SetMouseButton(MouseButton button, bool down);
    // Wheel steps, positive away from the user; summed until the next drain.
    void AddMouseWheel(float delta);
    Engine::Vector2 mousePosition() const;
    bool IsMouseButtonDown(MouseButton button) const;

    // A keyboard key went down; keys are named by their lower-case character.
    void PushKeyDown(char key);

    // A non-positive width or height is refused with a logged warning and
    // keeps the previous screen; a negative or non-finite DPI reads as 0.
    void SetScreen(const ScreenInfo& screen);
    ScreenInfo screen() const;

    // Everything since the last drain, in arrival order, and the summed wheel.
    struct Drained {
        std::vector<TouchEvent> touches;
        float wheel = 0;
        std::vector<char> keysDown;
    };
    Drained Drain();
    size_t PendingTouchCount() const;

  private:
    void PushLocked(int fingerId, TouchPhase phase, Engine::Vector2 position);

    mutable std::mutex _mutex;
    std::vector<TouchEvent> _touches;
    float _wheel = 0;
    std::vector<char> _keysDown;
    Engine::Vector2 _mousePosition;
    uint32_t _mouseButtons = 0;
    ScreenInfo _screen;
};

}  // namespace Input
