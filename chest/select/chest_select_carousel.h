// ChestSelectCarousel: the chest island select's strip of island pictures
// over the shared Carousel, driven by every finger on the screen while it is
// enabled. A drag moves the strip (damped past its ends); a tap in the outer
// quarter of the screen pages to the neighbour; a release otherwise throws
// the strip, which slows by inertiaFriction each frame (faster past an end)
// and, once it moves less than minInertiaDeltaX pixels in a frame, settles
// on the picture nearest the centre. Main thread.
#pragma once

#include "platform/async/routine.h"
#include "platform/engine/animation_curve.h"
#include "platform/input/event.h"
#include "ui/widgets/carousel.h"

namespace Mirelo::ChestScene {

class ChestSelectCarousel : public Carousel {
  public:
    using Carousel::Carousel;

    // The span of finger movement that sets the throw speed, in seconds.
    static constexpr float TERMINAL_DURATION = 0.1f;

    // Settings, with their authored defaults.
    float minInertiaDeltaX = 5;  // pixels per frame
    float snappingDuration = 0.1f;
    float tapSnappingDuration = 0.2f;
    float inertiaFriction = 1.025f;
    Engine::AnimationCurve snappingAnimCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::AnimationCurve tapSnappingAnimCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);

    int SelectedIndex() const { return selectedItemIndex->Value(); }
    bool IsMoving() const { return _inertiaRunning || _snappingRunning; }

    // The finger events, in screen pixels. `swipeDeltaX`: horizontal movement
    // since the finger went down; `recentDeltaX`: its movement over the last
    // TERMINAL_DURATION.
    void OnFingerDown();
    void OnFingerHeld(float swipeDeltaX);
    void OnFingerUp(bool isTap, float swipeDeltaX, float screenX, float recentDeltaX);

    void OnEnable() override;
    void OnDisable() override;

  private:
    bool TryPagingTap(float screenX);
    void StopAll();
    void StartSnapping(float duration, const Engine::AnimationCurve& curve);
    Async::Routine Inertia(float speed);

    float lastFingerDeltaX = 0;
    Async::RoutineHandle _inertiaRoutine;
    Async::RoutineHandle _snappingRoutine;
    bool _inertiaRunning = false;
    bool _snappingRunning = false;
    Input::Subscription _down, _update, _up;
};

}  // namespace Mirelo::ChestScene
