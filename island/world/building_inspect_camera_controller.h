// BuildingInspectCameraController: the second camera that shows one building
// close up in the building detail screen. Its zooms are multiples of the
// island camera's widest zoom.
#pragma once

#include "island/world/inspect_config.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/gfx/scene/fwd.h"
#include "platform/tween/sequence_handle.h"

namespace Mirelo::IslandScene {

class BuildingInspectCameraController : public Engine::Component, public IInspectCamera {
  public:
    static constexpr float kCameraZ = -10;

    Engine::Ref<IIslandCamera> islandCameraController;

    // Ends a running move (without its callback), then moves to the point
    // and zooms to config.zoomFactor × the island camera's widest zoom, over
    // the duration with the config's ease, or at once for a jump.
    void InspectPoint(InspectConfig config) override;
    Tween::TweenerHandle<float> DOZoom(float endValue, float duration) override;

  private:
    Gfx::Camera* cam();
    float MaxZoom() const;

    Engine::Ref<Gfx::Camera> _camera;
    Tween::SequenceHandle _inspectSequence;
};

}  // namespace Mirelo::IslandScene
