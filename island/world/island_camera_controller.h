// IslandCameraController: the island's one orthographic camera. A drag pans
// it and a pinch (or the mouse wheel) zooms it, inside bounds fixed by the
// first view of the island: the view is always 5.625 world units wide at
// first, the closest normal zoom is minZoomGap below that size, and the view
// never leaves the first view's rectangle. A pinch may go 20 % past the
// closest zoom and springs back on release; the last half unit before the
// widest view snaps to it. Scripts lock the camera and move it
// (InspectPoint); the share screen's capture mode allows a deeper zoom.
// It also renders pictures of a screen rectangle or of the whole screen.
//
// Input is read in LateUpdate, after the touch service's frame. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/container/lazy.h"
#include "island/world/inspect_config.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/input/finger_filter.h"
#include "platform/input/screen_depth.h"
#include "platform/rx/disposable.h"
#include "platform/rx/observable.h"
#include "platform/rx/reactive_property.h"
#include "platform/tween/sequence_handle.h"
#include "platform/tween/tween_handle.h"

namespace Gfx {
class Camera;
class Texture2D;
}  // namespace Gfx
namespace UiKit {
class RectTransform;
}

namespace Mirelo {
class DIContainer;
class ScreenAspectManager;
}  // namespace Mirelo

namespace Mirelo::IslandScene {

class IslandCameraController : public Engine::Component, public IIslandCamera {
  public:
    static constexpr float DEFAULT_SIZE = 5.0f;
    static constexpr float DEFAULT_ASPECT = 0.5625f;

    enum class CameraState : uint8_t { Normal = 0, Zoomed = 1, Locked = 2 };

    // ScreenAspectManager from the process-wide container.
    IslandCameraController();
    // ScreenAspectManager from `container`, which must outlive the camera.
    explicit IslandCameraController(DIContainer& container);
    ~IslandCameraController() override;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The camera on this object; null (logged once) when there is none.
    Gfx::Camera* cam();
    // The capture flag, current value first.
    Rx::Observable<bool> CaptureMode() const { return _captureMode.AsObservable(); }
    CameraState state() const { return _state; }
    float zoomValue() const { return _zoomRP.Value(); }
    Engine::Vector2 cameraSize() const { return _cameraSize; }
    Engine::Vector2 constraint() const { return {_constraintX, _constraintY}; }
    bool isHolding() const { return _isHolding; }
    // The running snap or spring back, inactive when none runs.
    const Tween::TweenerHandle<float>& scaleTweener() const { return _scaleTweener; }

    void Lock() override { _state = CameraState::Locked; }
    void Unlock() override { _state = CameraState::Normal; }
    float MaxZoom() const override { return maxZoom; }
    // minZoom = x, maxZoom = y, softMinZoom = x / 1.2.
    void SetZoomFactor(Engine::Vector2 factor);
    void ToggleCaptureMode(bool on);

    void InspectPoint(InspectConfig config) override;
    Tween::TweenerHandle<float> DOZoom(float endValue, float duration) override;

    // New textures that the caller owns; null (logged) without a camera, a GL
    // device or a rectangle of at least one pixel.
    std::shared_ptr<Gfx::Texture2D> TakeScreenshot(const UiKit::RectTransform& area, bool round);
    std::shared_ptr<Gfx::Texture2D> TakeScreenshotByRect(Engine::Rect rect);
    std::shared_ptr<Gfx::Texture2D> TakeFullscreenScreenshot();

    // Set in the scene.
    Input::FingerFilter use;
    Input::ScreenDepth screenDepth;
    float sensitivity = 1;
    float wheelSensitivity = 0.1f;
    float minZoomGap = 2;
    float minZoom = 1;
    float maxZoom = 5;
    float softMinZoom = 1 / 1.2f;
    Engine::Vector2 originalZoomFactor{1, 1};
    Engine::Vector2 captureZoomFactor{1, 1};
    // No debug-line drawing exists in the engine; kept for the scene's values.
    bool drawDebug = true;
    Engine::Color debugColor{0, 1, 0, 1};

  private:
    // Null, with a warning, when the container has none.
    ScreenAspectManager* AspectManager();
    void UpdateZoom(float zoom);
    void UpdateCameraScale(const Input::FingerList& fingers);
    void CheckCameraScale();
    void UpdateCameraPosition(Engine::Vector3 delta);
    // The automatic zoom; the tween library's default ease without `ease`.
    void StartScaleTween(float endValue, float duration, std::optional<Tween::Ease> ease);
    void KillScaleTween();

    Engine::Ref<Gfx::Camera> _cam;
    bool _missingCameraLogged = false;
    CameraState _state = CameraState::Normal;
    Engine::Vector2 _cameraSize{0, 0};
    float _constraintX = 0;
    float _constraintY = 0;
    Rx::ReactiveProperty<float> _zoomRP{0.0f};
    Tween::TweenerHandle<float> _scaleTweener;
    Tween::SequenceHandle _inspectTween;
    Rx::ReactiveProperty<bool> _captureMode{false};
    bool _isHolding = false;
    Rx::Disposable _zoomSubscription;
    Lazy<ScreenAspectManager> _screenAspectManager;
};

}  // namespace Mirelo::IslandScene
