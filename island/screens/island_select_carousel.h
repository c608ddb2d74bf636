// IslandSelectCarousel: the island select screen's strip of island pictures
// over the shared Carousel. A drag moves the strip (damped past its ends); on
// release it settles with the nearest picture centred, and a swipe moves
// exactly one picture. While enabled it follows the touch service's fingers;
// a touch that starts on a UI object of the ignore list (or below one) never
// moves it. The screen switches touch handling off while one of its actions
// runs. IslandSelectCarouselItem: one picture of the strip, or its
// placeholder while there is none. Main thread.
#pragma once

#include "platform/async/routine.h"
#include "platform/async/routine_runner.h"
#include "platform/engine/animation_curve.h"
#include "platform/engine/math.h"
#include "platform/input/event.h"
#include "ui/widgets/carousel.h"
#include "ui/widgets/carousel_item.h"

namespace UiKit {
class Image;
}

namespace Mirelo::IslandScene {

class IslandSelectCarousel : public Carousel {
  public:
    using Carousel::Carousel;

    Engine::AnimationCurve fingerUpSnappingAnimCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    float fingerUpSnappingDuration = 0.25f;
    Engine::AnimationCurve swipeSnappingAnimCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    float swipeSnappingDuration = 0.25f;
    std::vector<Engine::Ref<Engine::GameObject>> ignoreList;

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
    // Whether a UI object under the screen point is on the ignore list or
    // below one of its objects.
    bool IsOverIgnored(Engine::Vector2 screenPosition) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Swipe(int dir);
    void Snap(float duration, const Engine::AnimationCurve& curve);
    void StopSnapping();

    bool functionOn = true;
    bool isTouchLegal = true;
    float lastFingerDeltaX = 0;
    Async::RoutineHandle snappingCorotine;
    bool isSnapping = false;
    Input::Subscription _down, _held, _up;
};

class IslandSelectCarouselItem : public Engine::Component, public ICarouselItem {
  public:
    // Template settings.
    Engine::Ref<UiKit::Image> image;
    Engine::Ref<UiKit::Image> placeHolder;

    void SetImage(const std::shared_ptr<Gfx::Sprite>& sprite) override;
};

}  // namespace Mirelo::IslandScene
