// IWaterBallView and IWaterBallViewPool: what the board and its slots ask of
// one water ball and of the pool the balls come from. A ball is a scene
// component on its own object; the board finds it under a tapped collider
// with GetComponent<IWaterBallView>. Every animation step answers with a
// stream of one unit when it has ended (none when it is killed first).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host_link/model/task.h"
#include "platform/engine/math.h"
#include "platform/rx/observable.h"

namespace Engine {
class Transform;
}
namespace Gfx {
class CommandBuffer;
}

namespace Mirelo::HomeScene {

class IWaterBallView {
  public:
    virtual ~IWaterBallView() = default;

    // The ball's object; slots parent it to their page.
    virtual Engine::Transform& ballTransform() = 0;
    virtual const std::optional<Task>& task() const = 0;
    virtual float Radius() const = 0;

    // Fires inside Explode, before anything animates.
    virtual Rx::Observable<Rx::Unit> BallWillExplode() = 0;
    // Fires once an explosion has ended.
    virtual Rx::Observable<Rx::Unit> BallWillDestroy() = 0;
    // Fires whenever the ball's object is deactivated.
    virtual Rx::Observable<Rx::Unit> BallOnDisable() = 0;

    virtual void SetTask(const Task& task) = 0;
    virtual void SetBasePosition(Engine::Vector3 position) = 0;
    // Moves the ball to `position` and shows it.
    virtual Rx::Observable<Rx::Unit> Layout(Engine::Vector3 position, bool animated) = 0;
    virtual Rx::Observable<Rx::Unit> Hide(bool animated) = 0;
    virtual Rx::Observable<Rx::Unit> SwipeIn(float startX, Engine::Vector3 destination) = 0;
    virtual Rx::Observable<Rx::Unit> SwipeOut(float endX) = 0;
    virtual void Explode(std::function<void()> onCompleted) = 0;
};

class IWaterBallViewPool {
  public:
    virtual ~IWaterBallViewPool() = default;

    // Views are made from the object template of that name and draw into
    // `buffer`; at most `capacity` idle views are kept.
    virtual void Initialize(int capacity, const std::string& ballTemplate,
                            std::shared_ptr<Gfx::CommandBuffer> buffer) = 0;
    virtual IWaterBallView* AcquireWaterBallView() = 0;
    virtual void RecycleBallView(IWaterBallView* view) = 0;
};

}  // namespace Mirelo::HomeScene
