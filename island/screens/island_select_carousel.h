// IslandSelectCarousel: the island select screen's strip of island pictures
// over the shared Carousel. A drag moves the strip (damped past its ends); on
// release it settles with the nearest picture centred, and a swipe moves
// exactly one picture. The screen switches touch handling off while one of
// its actions runs. Main thread.
#pragma once

#include "platform/async/routine.h"
#include "platform/async/routine_runner.h"
#include "platform/engine/animation_curve.h"
#include "ui/widgets/carousel.h"

namespace Mirelo::IslandScene {

class IslandSelectCarousel : public Carousel {
  public:
    using Carousel::Carousel;

    Engine::AnimationCurve fingerUpSnappingAnimCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    float fingerUpSnappingDuration = 0.25f;
    Engine::AnimationCurve swipeSnappingAnimCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    float swipeSnappingDuration = 0.25f;

    // Nothing for the selected index; else stops a running snap, selects the
    // index and snaps there.
    void SetIndex(int index);
    void ToggleFunction(bool on) { functionOn = on; }
    bool isFunctionOn() const { return functionOn; }
    bool IsSnapping() const { return isSnapping; }
    int SelectedIndex() const { return selectedItemIndex->Value(); }

    // The touch library's finger events. `overIgnored`: the finger went down
    // on an ignored object; `deltaX`: the finger's horizontal screen delta
    // since it went down.
    void OnFingerDown(bool overIgnored);
    void OnFingerHeld(float deltaX);
    void OnFingerUp(bool isSwipe, float deltaX);

  private:
    void Swipe(int dir);
    void Snap(float duration, const Engine::AnimationCurve& curve);
    void StopSnapping();

    bool functionOn = true;
    bool isTouchLegal = true;
    float lastFingerDeltaX = 0;
    Async::RoutineHandle snappingCorotine;
    bool isSnapping = false;
};

}  // namespace Mirelo::IslandScene
