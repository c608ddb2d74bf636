/*
 * Buffers raw input between the threads that report it and the frame that consumes it. The setters
 * refuse unusable values, then take the one mutex and append to a queue or update the stored
 * state. The mouse is translated into touch events under a reserved id, so press, drag and release
 * look like one finger to the consumer. Drain hands over what has gathered and leaves the buffers
 * empty for the next frame.
 */
#include "platform/input/input_source.h"

#include <cmath>
#include <string>

#include "platform/engine/log.h"

namespace Input {

namespace {

bool Finite(Engine::Vector2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// One bit per button (Left 1, Right 2, Middle 4), so a mask of 0 means that no button is held.
uint32_t ButtonBit(MouseButton button) {
    return 1u << static_cast<int>(button);
}

}  // namespace

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Cancelled:
            return "Cancelled";
    }
    return "Unknown";
}

void InputSource::PushTouch(int fingerId, TouchPhase phase, Engine::Vector2 position) {
    // Fingers are looked up by id alone, so a touch under this id would merge with the mouse's
    // finger.
    if (fingerId == kMouseFingerId) {
        Engine::Log::Warning("[Input] touch id " + std::to_string(fingerId) +
                             " is reserved for the mouse; event dropped");
        return;
    }
    if (!Finite(position)) {
        Engine::Log::Warning("[Input] touch " + std::to_string(fingerId) +
                             " has a non-finite position; event dropped");
        return;
    }
    std::lock_guard lock(_mutex);
    PushLocked(fingerId, phase, position);
}

// The caller must hold _mutex, which is not recursive. The reserved id is not refused here, as the
// mouse setters need it.
void InputSource::PushLocked(int fingerId, TouchPhase phase, Engine::Vector2 position) {
    _touches.push_back({fingerId, phase, position});
}

void InputSource::SetMousePosition(Engine::Vector2 position) {
    if (!Finite(position)) {
        Engine::Log::Warning("[Input] non-finite mouse position ignored");
        return;
    }
    std::lock_guard lock(_mutex);
    // Stored even with no button held, so that a later press begins where the pointer is.
    _mousePosition = position;
    if (_mouseButtons != 0) PushLocked(kMouseFingerId, TouchPhase::Moved, position);
}

void InputSource::SetMouseButton(MouseButton button, bool down) {
    std::lock_guard lock(_mutex);
    // Comparing the mask before and after finds the first press and the last release. Left down,
    // Right down, Left up, Right up gives masks 1, 3, 2, 0: one Began and one Ended. Repeating a
    // press changes nothing.
    uint32_t before = _mouseButtons;
    if (down)
        _mouseButtons |= ButtonBit(button);
    else
        _mouseButtons &= ~ButtonBit(button);
    if (before == 0 && _mouseButtons != 0)
        PushLocked(kMouseFingerId, TouchPhase::Began, _mousePosition);
    else if (before != 0 && _mouseButtons == 0)
        PushLocked(kMouseFingerId, TouchPhase::Ended, _mousePosition);
}

void InputSource::AddMouseWheel(float delta) {
    // Checked before adding, because a single NaN would spoil the sum until the next drain.
    if (!std::isfinite(delta)) {
        Engine::Log::Warning("[Input] non-finite mouse wheel step ignored");
        return;
    }
    std::lock_guard lock(_mutex);
    _wheel += delta;
}

Engine::Vector2 InputSource::mousePosition() const {
    std::lock_guard lock(_mutex);
    return _mousePosition;
}

bool InputSource::IsMouseButtonDown(MouseButton button) const {
    std::lock_guard lock(_mutex);
    return (_mouseButtons & ButtonBit(button)) != 0;
}

void InputSource::SetScreen(const ScreenInfo& screen) {
    if (screen.width <= 0 || screen.height <= 0) {
        Engine::Log::Warning("[Input] screen size " + std::to_string(screen.width) + "x" +
                             std::to_string(screen.height) + " refused; keeping the previous one");
        return;
    }
    std::lock_guard lock(_mutex);
    _screen = screen;
    if (!std::isfinite(_screen.dpi) || _screen.dpi < 0) _screen.dpi = 0;
}

ScreenInfo InputSource::screen() const {
    std::lock_guard lock(_mutex);
    return _screen;
}

InputSource::Drained InputSource::Drain() {
    std::lock_guard lock(_mutex);
    Drained out;
    // Swapping with the empty vectors of out also clears the members. All three parts are taken
    // under one lock, so an event arriving meanwhile goes whole into the next drain.
    out.touches.swap(_touches);
    out.wheel = _wheel;
    _wheel = 0;
    out.keysDown.swap(_keysDown);
    return out;
}

void InputSource::PushKeyDown(char key) {
    std::lock_guard lock(_mutex);
    _keysDown.push_back(key);
}

size_t InputSource::PendingTouchCount() const {
    std::lock_guard lock(_mutex);
    return _touches.size();
}

}  // namespace Input
