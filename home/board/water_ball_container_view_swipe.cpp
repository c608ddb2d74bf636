/*
 * Subscribes to finger swipes on enable, turns each displacement into layout points and an angle,
 * and publishes left or right for those that qualify. Disabling drops the subscription.
 */
#include "home/board/water_ball_container_view_swipe.h"

#include <cmath>
#include <numbers>

#include "platform/input/touch.h"
#include "ui/screen/screen_aspect_manager.h"

namespace Mirelo::HomeScene {

namespace {
constexpr float kMinimumSwipePoints = 75;
}

std::optional<WaterBallContainerViewSwipe::Direction> WaterBallContainerViewSwipe::DirectionOf(
    Engine::Vector2 delta, float scaleFactor) {
    const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    // The negated test also rejects a NaN scale. At scale 2, 150 pixels are exactly 75 points and
    // count, while 148 do not.
    if (!(scaleFactor > 0) || length / scaleFactor < kMinimumSwipePoints) return std::nullopt;
    const float angle = std::atan2(delta.y, delta.x) * 180.0f / std::numbers::pi_v<float>;
    if (angle > -60 && angle < 60) return Direction::Right;
    // Left lies across the ±180 degree seam of atan2, hence the "or": (-100, -50) gives about -153
    // degrees.
    if (angle < -120 || angle > 120) return Direction::Left;
    return std::nullopt;
}

void WaterBallContainerViewSwipe::OnEnable() {
    _fingerSwipe = Input::Touch::Current().OnFingerSwipe.Subscribe([this](const Input::Finger& f) {
        if (f.StartedOverGui()) return;
        DIContainer& c = container ? *container : DIContainer::instance();
        const float scale = c.GetObject<ScreenAspectManager>()->ScaleFactor();
        if (std::optional<Direction> direction = DirectionOf(f.SwipeScreenDelta(), scale))
            _swipe.OnNext(*direction);
    });
}

void WaterBallContainerViewSwipe::OnDisable() {
    _fingerSwipe.Reset();
}

}  // namespace Mirelo::HomeScene
