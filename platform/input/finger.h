// One finger on the screen (or the mouse while a button is held), as the touch
// service sees it in the current frame: where it is, where it was last frame
// and where it went down, how long it has been held, and what its release
// meant (a tap, a swipe). Screen pixels, (0, 0) at the bottom-left corner.
//
// Fingers are owned by the Touch service and updated in the frame loop's Input
// phase; a reference is valid until the next Input phase. Copies are plain
// values and keep what they held.
#pragma once

#include <vector>

#include "platform/engine/math.h"

namespace Input {

class Finger {
  public:
    // Where the finger was at an age, for movement over a span of time.
    struct Snapshot {
        float age;
        Engine::Vector2 screenPosition;
    };

    // The platform's touch id; InputSource::kMouseFingerId for the mouse.
    int index() const { return _index; }
    bool isMouse() const;

    // Seconds of unscaled time since it went down.
    float age() const { return static_cast<float>(_age); }
    // Touching the screen now, and at the previous frame.
    bool set() const { return _set; }
    bool lastSet() const { return _lastSet; }
    // Went down this frame / came up this frame. A finger that began and ended
    // between two frames is both, in one frame.
    bool down() const { return _down; }
    bool up() const { return _up; }
    // Released this frame by a cancel from the platform: never a tap or swipe.
    bool cancelled() const { return _cancelled; }

    // Set on the frame of the release.
    bool tap() const { return _tap; }
    bool swipe() const { return _swipe; }
    // Taps in a row at about the same place, this one included; 0 until a tap.
    int tapCount() const { return _tapCount; }
    // Held past the touch settings' held threshold.
    bool old() const { return _old; }

    Engine::Vector2 screenPosition() const { return _screenPosition; }
    Engine::Vector2 lastScreenPosition() const { return _lastScreenPosition; }
    Engine::Vector2 startScreenPosition() const { return _startScreenPosition; }

    // Movement since the previous frame; scaled by the touch service's DPI
    // scaling factor at this frame.
    Engine::Vector2 ScreenDelta() const { return _screenPosition - _lastScreenPosition; }
    Engine::Vector2 ScaledDelta() const { return ScreenDelta() * _scalingFactor; }
    // Movement since the finger went down.
    Engine::Vector2 SwipeScreenDelta() const { return _screenPosition - _startScreenPosition; }
    Engine::Vector2 SwipeScaledDelta() const { return SwipeScreenDelta() * _scalingFactor; }
    float scalingFactor() const { return _scalingFactor; }

    bool StartedOverGui() const { return _startedOverGui; }
    // At the current screen position, tested in this frame's Input phase.
    bool IsOverGui() const { return _isOverGui; }

    // The screen position when the finger was `targetAge` seconds old,
    // interpolated between frames. Ages before the oldest record give the
    // oldest; ages past now give the current position.
    Engine::Vector2 GetSnapshotScreenPosition(float targetAge) const;
    // Movement over the last `deltaTime` seconds (at most the finger's life).
    Engine::Vector2 GetSnapshotScreenDelta(float deltaTime) const;
    const std::vector<Snapshot>& snapshots() const { return _snapshots; }

  private:
    friend class Touch;

    int _index = 0;
    double _age = 0;
    bool _set = false, _lastSet = false;
    bool _down = false, _up = false, _cancelled = false;
    bool _tap = false, _swipe = false, _old = false;
    int _tapCount = 0;
    bool _startedOverGui = false, _isOverGui = false;
    float _scalingFactor = 1;
    Engine::Vector2 _screenPosition, _lastScreenPosition, _startScreenPosition;
    // Oldest first; one per frame the finger was held.
    std::vector<Snapshot> _snapshots;
};

// Fingers of one frame, as the touch service and filters hand them out.
using FingerList = std::vector<const Finger*>;

}  // namespace Input
