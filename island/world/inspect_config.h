// InspectConfig: a scripted camera move onto a point (position, ease,
// duration, zoom as a multiple of the island camera's widest zoom, animated
// or a jump, and a callback at its end); IInspectCamera: a camera that
// accepts one; IIslandCamera: what the building sequences need of the island
// camera besides that (a lock on the player's input and its widest zoom).
#pragma once

#include <functional>
#include <utility>

#include "platform/engine/math.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_handle.h"

namespace Mirelo::IslandScene {

struct InspectConfig {
    InspectConfig() = default;
    InspectConfig(Engine::Vector3 position, Tween::Ease ease, float duration, float zoomFactor,
                  bool playAnimation, std::function<void()> onComplete = {})
        : position(position),
          ease(ease),
          duration(duration),
          zoomFactor(zoomFactor),
          onComplete(std::move(onComplete)),
          playAnimation(playAnimation) {}

    // Only x and y are used; the camera stays at z = -10.
    Engine::Vector3 position;
    Tween::Ease ease = Tween::Ease::Linear;
    float duration = 0;
    float zoomFactor = 1;
    // Called when the move ends (at once for a jump); may be empty.
    std::function<void()> onComplete;
    bool playAnimation = true;
};

class IInspectCamera {
  public:
    virtual ~IInspectCamera() = default;
    virtual void InspectPoint(InspectConfig config) = 0;
    // Tweens the camera's orthographic size to endValue.
    virtual Tween::TweenerHandle<float> DOZoom(float endValue, float duration) = 0;
};

class IIslandCamera : public IInspectCamera {
  public:
    // While locked the player's input moves nothing; scripted moves still run.
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    // The widest zoom (orthographic size) every zoom factor multiplies.
    virtual float MaxZoom() const = 0;
};

}  // namespace Mirelo::IslandScene
