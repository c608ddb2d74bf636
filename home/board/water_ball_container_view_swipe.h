// WaterBallContainerViewSwipe: turns the finger swipes of the touch service
// into page moves of the water-ball board. A swipe that started over the UI,
// one shorter than 75 layout points, or one steeper than 60 degrees from the
// horizontal is ignored. Listens only while enabled.
#pragma once

#include <optional>

#include "home/board/water_ball_page.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/input/event.h"
#include "platform/rx/subject.h"

namespace Mirelo::HomeScene {

class WaterBallContainerViewSwipe : public Engine::Component {
  public:
    using Direction = SwipeDirection;

    // The screen metrics come from `container`, the process-wide one when null.
    DIContainer* container = nullptr;

    Rx::Observable<Direction> Swipe() const { return _swipe; }

    // The direction of a swipe of `delta` screen pixels on a screen of that
    // scale factor; none when it does not count.
    static std::optional<Direction> DirectionOf(Engine::Vector2 delta, float scaleFactor);

    void OnEnable() override;
    void OnDisable() override;

  private:
    Input::Subscription _fingerSwipe;
    Rx::Subject<Direction> _swipe;
};

}  // namespace Mirelo::HomeScene
