// WaterBallViewPool: the board's store of idle water-ball views, first in
// first out. Views are made from the ball's object template with the board's
// shared command buffer, reused, and destroyed only when more than
// `capacity` would wait. Main thread only.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/gfx/command_buffer.h"

namespace Mirelo::HomeScene {

class WaterBallView;

class WaterBallViewPool : public Engine::Component {
  public:
    static constexpr int kDefaultCapacity = 6;

    // Scene setting: the name of the ball's object template.
    std::string ballTemplate;
    int capacity = kDefaultCapacity;

    // Stores the three and trims the queue to the capacity.
    void Initialize(int capacity, std::string ballTemplate,
                    std::shared_ptr<Gfx::CommandBuffer> buffer);
    // Stores the capacity and trims the queue to it.
    void SetCapacity(int capacity);
    // The oldest waiting view, or a new one from the template at the origin
    // with no parent and the pool's buffer. Null (logged) when the template
    // cannot be made or carries no WaterBallView.
    WaterBallView* AcquireWaterBallView();
    // Queues the view (destroys it when the queue is full, unless it is
    // already queued), prepares it for reuse, snaps it to its base position
    // and parents it under the pool.
    void RecycleBallView(WaterBallView* view);

    int queuedCount() const { return int(_ballViewPool.size()); }
    const std::shared_ptr<Gfx::CommandBuffer>& buffer() const { return _buffer; }

  private:
    bool IsQueued(const WaterBallView* view) const;
    void Trim();

    std::deque<Engine::Ref<WaterBallView>> _ballViewPool;
    std::shared_ptr<Gfx::CommandBuffer> _buffer;
};

}  // namespace Mirelo::HomeScene
