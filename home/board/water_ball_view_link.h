// WaterBallViewLink and WaterBallViewPoolLink: the board's ball and pool
// interfaces over the water-ball view and its pool. The pool link sits
// beside a WaterBallViewPool and gives every ball it hands out a view link
// on the ball's own object, so the board's tap ray finds the ball through
// the link as well.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "home/board/i_water_ball_view.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace Mirelo::HomeScene {

class WaterBallView;
class WaterBallViewPool;

class WaterBallViewLink : public Engine::Component, public IWaterBallView {
  public:
    // The view on this object; null while there is none.
    WaterBallView* view() const;

    Engine::Transform& ballTransform() override { return transform(); }
    const std::optional<Task>& task() const override;
    float Radius() const override;
    Rx::Observable<Rx::Unit> BallWillExplode() override;
    Rx::Observable<Rx::Unit> BallWillDestroy() override;
    Rx::Observable<Rx::Unit> BallOnDisable() override;
    void SetTask(const Task& task) override;
    void SetBasePosition(Engine::Vector3 position) override;
    Rx::Observable<Rx::Unit> Layout(Engine::Vector3 position, bool animated) override;
    Rx::Observable<Rx::Unit> Hide(bool animated) override;
    Rx::Observable<Rx::Unit> SwipeIn(float startX, Engine::Vector3 destination) override;
    Rx::Observable<Rx::Unit> SwipeOut(float endX) override;
    void Explode(std::function<void()> onCompleted) override;

  private:
    mutable Engine::Ref<WaterBallView> _view;
};

class WaterBallViewPoolLink : public Engine::Component, public IWaterBallViewPool {
  public:
    // The pool on this object; null while there is none.
    WaterBallViewPool* pool() const;

    void Initialize(int capacity, const std::string& ballTemplate,
                    std::shared_ptr<Gfx::CommandBuffer> buffer) override;
    IWaterBallView* AcquireWaterBallView() override;
    void RecycleBallView(IWaterBallView* view) override;

  private:
    mutable Engine::Ref<WaterBallViewPool> _pool;
};

}  // namespace Mirelo::HomeScene
