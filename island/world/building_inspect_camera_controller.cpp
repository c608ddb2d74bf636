/*
 * Moves the inspect camera over a point and sets its zoom, either at once or as one tween
 * sequence. A new call first kills the running sequence, so that two moves never pull at the
 * camera together.
 */
#include "island/world/building_inspect_camera_controller.h"

#include <utility>

#include "platform/engine/transform.h"
#include "platform/gfx/scene/camera.h"
#include "platform/tween/tween.h"

namespace Mirelo::IslandScene {

void BuildingInspectCameraController::InspectPoint(InspectConfig config) {
    if (_inspectSequence.IsActive()) _inspectSequence.Kill();
    const Engine::Vector3 target(config.position.x, config.position.y, kCameraZ);
    // The factor is a share of the largest zoom: 0.5 with a MaxZoom of 8 gives an orthographic
    // size of 4.
    const float zoom = config.zoomFactor * MaxZoom();
    if (!config.playAnimation) {
        transform().SetPosition(target);
        if (Gfx::Camera* camera = cam()) camera->SetOrthographicSize(zoom);
        if (config.onComplete) config.onComplete();
        return;
    }
    // The tween keeps a raw pointer to the transform, so its link to this object matters.
    Engine::Transform* t = &transform();
    auto move = Tween::To([t] { return t->position(); },
                          [t](Engine::Vector3 v) { t->SetPosition(v); }, target, config.duration)
                    .SetEase(Tween::Ease::Linear)
                    .SetLink(gameObject());
    _inspectSequence = Tween::Sequence();
    // Move and zoom run side by side and stay linear, because the sequence applies config.ease to
    // both; easing them here too would bend the curve twice.
    _inspectSequence.Append(move).Join(DOZoom(zoom, config.duration).SetEase(Tween::Ease::Linear));
    _inspectSequence.SetEase(config.ease).SetLink(gameObject());
    if (config.onComplete) _inspectSequence.OnComplete(std::move(config.onComplete));
}

Tween::TweenerHandle<float> BuildingInspectCameraController::DOZoom(float endValue,
                                                                    float duration) {
    // Held as a Ref, so a camera that is gone reads as 0 and is not written to.
    Engine::Ref<Gfx::Camera> camera = cam();
    return Tween::To([camera] { return camera ? camera->orthographicSize() : 0.0f; },
                     [camera](float v) {
                         if (camera) camera->SetOrthographicSize(v);
                     },
                     endValue, duration)
        .SetLink(gameObject());
}

Gfx::Camera* BuildingInspectCameraController::cam() {
    if (!_camera) _camera = GetComponent<Gfx::Camera>();
    return _camera.Get();
}

float BuildingInspectCameraController::MaxZoom() const {
    // Without an island camera the largest zoom is 1, so the zoom factor itself becomes the size.
    if (auto* island = islandCameraController.Get()) return island->MaxZoom();
    return 1;
}

}  // namespace Mirelo::IslandScene
