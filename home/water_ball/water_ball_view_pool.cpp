/*
 * Keeps ball views that are out of use in a queue and lends them out again: recycling appends at
 * the back, acquiring takes from the front, and a new view is built from the template only when no
 * live one waits. A lent view is not tracked here, so it comes back only when its user recycles
 * it. Initialize must run before the first acquire for new views to get the shared buffer.
 */
#include "home/water_ball/water_ball_view_pool.h"

#include <algorithm>
#include <exception>

#include "home/water_ball/water_ball_view.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"

namespace Mirelo::HomeScene {

namespace {

constexpr const char* kPrefix = "[WaterBallViewPool] ";

}  // namespace

void WaterBallViewPool::Initialize(int capacity_, std::string ballTemplate_,
                                   std::shared_ptr<Gfx::CommandBuffer> buffer) {
    capacity = capacity_;
    ballTemplate = std::move(ballTemplate_);
    _buffer = std::move(buffer);
    Trim();
}

void WaterBallViewPool::SetCapacity(int capacity_) {
    capacity = capacity_;
    Trim();
}

void WaterBallViewPool::Trim() {
    // The longest-waiting views go first: with four queued and a capacity of 2, the two at the
    // front are destroyed.
    while (int(_ballViewPool.size()) > capacity) {
        Engine::Ref<WaterBallView> view = _ballViewPool.front();
        _ballViewPool.pop_front();
        if (view) Engine::Object::Destroy(&view->gameObject());
    }
}

bool WaterBallViewPool::IsQueued(const WaterBallView* view) const {
    return std::any_of(_ballViewPool.begin(), _ballViewPool.end(),
                       [view](const Engine::Ref<WaterBallView>& q) { return q.Get() == view; });
}

WaterBallView* WaterBallViewPool::AcquireWaterBallView() {
    while (!_ballViewPool.empty()) {
        Engine::Ref<WaterBallView> view = _ballViewPool.front();
        _ballViewPool.pop_front();
        // A queued view destroyed from outside is skipped.
        if (view) return view.Get();
    }
    Engine::GameObject* object = nullptr;
    try {
        object = &world().Instantiate(ballTemplate, nullptr);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string(kPrefix) + "cannot make a ball from '" + ballTemplate +
                           "': " + e.what());
        return nullptr;
    }
    object->transform().SetPosition({0, 0, 0});
    auto* view = object->GetComponent<WaterBallView>();
    if (!view) {
        Engine::Log::Error(std::string(kPrefix) + "template '" + ballTemplate +
                           "' has no WaterBallView");
        Engine::Object::Destroy(object);
        return nullptr;
    }
    // Set only here: a view taken from the queue keeps the buffer it was built with.
    view->commandBuffer = _buffer;
    return view;
}

void WaterBallViewPool::RecycleBallView(WaterBallView* view) {
    if (!view) return;
    const bool queued = IsQueued(view);
    if (int(_ballViewPool.size()) >= capacity) {
        if (!queued) Engine::Object::Destroy(&view->gameObject());
    } else if (!queued) {
        _ballViewPool.emplace_back(view);
    }
    // Also runs for a view just given up to Destroy, so its streams and animations stop now.
    view->PrepareForReuse();
    // The hover can leave the object off its base.
    view->transform().SetPosition(view->BasePosition());
    view->transform().SetParent(&transform());
}

}  // namespace Mirelo::HomeScene
