// WaterBallTemplate: the water ball's object template, built in code and
// registered under kName: the ball object (mesh, WaterBallRenderer with the
// three metaball materials, tap collider on the WaterBall layer, the view),
// its droplet system (at most 20 particles, drawn only into the field), the
// explosion child (animator whose "explode" clip raises PlayParticle and
// InvokeBallDidExplode, burst particles) and the world-space caption.
//
//   WaterBallTemplate::Register(&container);
//   pool.Initialize(12, WaterBallTemplate::kName, buffer);
#pragma once

#include <memory>

namespace Mirelo {
class DIContainer;
}

namespace Mirelo::HomeScene {

struct WaterBallViewSettings;

struct WaterBallTemplate {
    WaterBallTemplate() = delete;

    static constexpr const char* kName = "WaterBallView";
    // When the explosion clip raises its two events, in seconds.
    static constexpr float kBurstTime = 0.05f;
    static constexpr float kExplodeEndTime = 0.4f;

    // Services of the made components come from `container` (the process-
    // wide one when null), which must outlive every ball. Without settings
    // the balls share a default asset.
    static void Register(DIContainer* container = nullptr,
                         std::shared_ptr<const WaterBallViewSettings> settings = {});
    static void Unregister();
};

}  // namespace Mirelo::HomeScene
