// WaterBallPage: one page of the water-ball board, a scene component on the
// page's object. It owns the page's slot controller and moves its balls in
// and out when the board changes page. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "core/container/lazy.h"
#include "home/board/water_ball_slot_controller.h"
#include "platform/engine/component.h"
#include "platform/rx/composite_disposable.h"

namespace Mirelo {
class ScreenAspectManager;
}

namespace Mirelo::HomeScene {

// Which way the board's pages move: Left shows the next page, Right the
// previous one.
enum class SwipeDirection : int { Left = 0, Right = 1 };

class WaterBallPage : public Engine::Component {
  public:
    // Makes the slot controller: `capacity` slots over `pool` (which must
    // outlive the page), their balls parented to this page.
    void Setup(int capacity, IWaterBallViewPool* pool, DIContainer& container);
    void SetTasks(const std::vector<Task>& tasks);
    // Activates the page's object and lays its slots out.
    Rx::Observable<Rx::Unit> Activate(bool animated);
    // Every ball back to the pool at once, then the object is deactivated.
    void Deactivate();
    // The balls hide with animation, then the object is deactivated.
    void TearDown();

    bool Visible() const;
    // The slots' balls, in slot order.
    std::vector<IWaterBallView*> WaterBallViews() const;

    Rx::Observable<Rx::Unit> SwipeIn(SwipeDirection direction);
    Rx::Observable<Rx::Unit> SwipeOut(SwipeDirection direction);
    static float MultiplierOfSwipeDirection(SwipeDirection direction);

    WaterBallSlotController* slotManager() const { return _slotManager.get(); }

    void OnDestroy() override;

  private:
    float CameraWidth();

    std::unique_ptr<WaterBallSlotController> _slotManager;
    IWaterBallViewPool* _pool = nullptr;
    std::unique_ptr<Lazy<ScreenAspectManager>> _lazyScreenAspectManager;
    Rx::CompositeDisposable _disposables;
};

}  // namespace Mirelo::HomeScene
