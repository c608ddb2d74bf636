/*
 * Drives the island's orthographic camera from touch and from scripted moves, and takes pictures
 * with it. Awake derives the zoom limits and pan bounds from the camera's aspect, so it has to run
 * before the rest. Pinches and zoom tweens go through _zoomRP, whose subscription sets the camera
 * and the view size that the pan clamp reads; LateUpdate therefore handles zoom first and position
 * second. Snaps and spring-backs run as _scaleTweener, while InspectPoint plays a sequence of its
 * own. Screenshots render into an off-screen target and read back one rectangle.
 */
#include "island/world/island_camera_controller.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "foundation/utility/velo/texture_2d_extensions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/gfx/device.h"
#include "platform/gfx/render_texture.h"
#include "platform/gfx/scene/camera.h"
#include "platform/gfx/texture_2d.h"
#include "platform/input/gesture.h"
#include "platform/input/touch.h"
#include "platform/tween/tween.h"
#include "platform/uikit/rect_transform.h"
#include "ui/screen/screen_aspect_manager.h"

namespace Mirelo::IslandScene {

namespace {
constexpr const char* kPrefix = "[IslandCameraController] ";
constexpr float kSoftZoomDivisor = 1.2f;
constexpr float kSnapRange = 0.5f;
constexpr float kSnapDuration = 0.6f;
constexpr float kSpringBackDuration = 0.3f;
constexpr float kCaptureMinZoom = 2.2f;
constexpr float kInspectDepth = -10.0f;
}  // namespace

IslandCameraController::IslandCameraController() = default;

IslandCameraController::IslandCameraController(DIContainer& container)
    : _screenAspectManager(container) {}

IslandCameraController::~IslandCameraController() {
    _zoomSubscription.Dispose();
}

Gfx::Camera* IslandCameraController::cam() {
    if (!_cam) {
        if (Gfx::Camera* found = gameObject().GetComponent<Gfx::Camera>()) _cam = found;
    }
    if (!_cam && !_missingCameraLogged) {
        _missingCameraLogged = true;
        Engine::Log::Error(std::string(kPrefix) + "no camera on " + DebugName());
    }
    return _cam.Get();
}

void IslandCameraController::Awake() {
    Gfx::Camera* camera = cam();
    if (!camera) return;
    const float aspect = camera->aspect();
    // The first view is always DEFAULT_SIZE * DEFAULT_ASPECT * 2 units wide.
    const float size = DEFAULT_SIZE * DEFAULT_ASPECT / aspect;
    // A narrower screen gets a larger size: at half of DEFAULT_ASPECT the size doubles, which
    // keeps the width.
    camera->SetOrthographicSize(size);
    _zoomRP.SetValue(size);

    originalZoomFactor = {size - minZoomGap, size};
    captureZoomFactor = {kCaptureMinZoom, size};
    minZoom = size - minZoomGap;
    maxZoom = size;
    softMinZoom = minZoom / kSoftZoomDivisor;

    if (ScreenAspectManager* aspectManager = AspectManager()) aspectManager->SetCamera(*camera);

    // The bounds are the half extents of this first view, so at that zoom there is no room to pan.
    _cameraSize = {2 * size * aspect, 2 * size};
    _constraintY = _cameraSize.y / 2;
    _constraintX = _cameraSize.x / 2;

    _zoomSubscription.Dispose();
    _zoomSubscription = _zoomRP.AsObservable().Subscribe([this](float zoom) { UpdateZoom(zoom); });
}

void IslandCameraController::OnDestroy() {
    _zoomSubscription.Dispose();
    // The scale tween's getter and setter hold a plain this, so the tween must not outlive the
    // controller.
    _scaleTweener.Kill();
    _inspectTween.Kill();
}

// Turns a failed container lookup into null, which the callers accept: Awake skips handing over
// the camera and TakeScreenshot works at scale 1.
ScreenAspectManager* IslandCameraController::AspectManager() {
    try {
        return _screenAspectManager.Value();
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string(kPrefix) + "no ScreenAspectManager: " + e.what());
        return nullptr;
    }
}

void IslandCameraController::UpdateZoom(float zoom) {
    Gfx::Camera* camera = cam();
    if (!camera) return;
    camera->SetOrthographicSize(zoom);
    _cameraSize = {2 * zoom * camera->aspect(), 2 * zoom};
}

// ---- input

void IslandCameraController::LateUpdate() {
    // Returning here also holds back the spring-back check and the clamp, so a scripted move can
    // leave the pan bounds while the camera is locked.
    if (_state == CameraState::Locked) return;
    Gfx::Camera* camera = cam();
    if (!camera) return;
    Input::Touch& touch = Input::Touch::Current();
    const Input::FingerList fingers = use.GetFingers(touch);
    if (std::any_of(fingers.begin(), fingers.end(),
                    [](const Input::Finger* f) { return f->IsOverGui(); })) {
        _isHolding = false;
        return;
    }
    _isHolding = std::any_of(fingers.begin(), fingers.end(),
                             [](const Input::Finger* f) { return f->set(); });

    const Gfx::RectInt pixels = camera->pixelRect();
    const Input::ScreenCamera screenCamera = Input::ScreenCamera::Orthographic(
        camera->transform().position(), camera->orthographicSize(), camera->aspect(),
        Engine::Rect(float(pixels.x), float(pixels.y), float(pixels.width), float(pixels.height)),
        camera->nearClipPlane(), camera->farClipPlane());
    const Engine::Vector3 worldDelta =
        fingers.empty()
            ? Engine::Vector3{}
            : screenDepth.ConvertDelta(Input::Gesture::GetLastScreenCenter(fingers),
                                       Input::Gesture::GetScreenCenter(fingers), screenCamera);

    if (_isHolding)
        UpdateCameraScale(fingers);
    else
        CheckCameraScale();
    // Called with a zero delta too, so the clamp keeps the view in bounds while a tween widens it.
    UpdateCameraPosition(worldDelta);
}

void IslandCameraController::UpdateCameraScale(const Input::FingerList& fingers) {
    const float ratio = Input::Touch::Current().GetPinchRatio(fingers, wheelSensitivity);
    const float zoom = _zoomRP.Value();
    // std::clamp is undefined when its upper limit is below the lower one, hence the max.
    const float next = std::clamp(ratio * zoom, softMinZoom, std::max(softMinZoom, maxZoom));
    // With maxZoom 10, zoom 9.4 and ratio 1.02, next is 9.588, above 9.5, and the snap to 10
    // starts. Until it ends, further widening is ignored.
    if (next > zoom && next > maxZoom - kSnapRange) {
        // The last half unit before the widest view snaps to it.
        if (!_scaleTweener.IsActive())
            StartScaleTween(maxZoom, kSnapDuration, Tween::Ease::OutCirc);
        return;
    }
    KillScaleTween();
    // Killing a running tween puts the zoom at that tween's end, so this write must come
    // afterwards to bring back the pinched value.
    _zoomRP.SetValue(next);
}

// With no finger holding, brings a zoom of 5.3 back to a minZoom of 6; the active check keeps the
// tween from being restarted each frame.
void IslandCameraController::CheckCameraScale() {
    if (_zoomRP.Value() < minZoom && !_scaleTweener.IsActive())
        StartScaleTween(minZoom, kSpringBackDuration, std::nullopt);
}

// Moves the camera against the drag, so that the ground follows the finger. Each limit is the
// bound less half the view: with _constraintX 5 and a half width of 4, x stays within -1 to 1.
void IslandCameraController::UpdateCameraPosition(Engine::Vector3 delta) {
    Engine::Transform& t = transform();
    const Engine::Vector3 p = t.position();
    const float w = _cameraSize.x / 2;
    const float h = _cameraSize.y / 2;
    // Lower bound first: at a view wider than the bounds it wins.
    auto clamp = [](float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); };
    t.SetPosition({clamp(p.x - delta.x * sensitivity, w - _constraintX, _constraintX - w),
                   clamp(p.y - delta.y * sensitivity, h - _constraintY, _constraintY - h),
                   p.z - delta.z * sensitivity});
}

// Overwrites _scaleTweener without ending it, so callers check that none is active or kill it
// first.
void IslandCameraController::StartScaleTween(float endValue, float duration,
                                             std::optional<Tween::Ease> ease) {
    Engine::Ref<IslandCameraController> self(this);
    _scaleTweener = Tween::To([this] { return _zoomRP.Value(); },
                              [this](float v) { _zoomRP.SetValue(v); }, endValue, duration);
    if (ease) _scaleTweener.SetEase(*ease);
    _scaleTweener.SetLink(gameObject());
    _scaleTweener.OnComplete([self] {
        if (IslandCameraController* c = self.Get()) c->_scaleTweener = {};
    });
}

void IslandCameraController::KillScaleTween() {
    if (!_scaleTweener.IsActive()) return;
    // Completing it lands the zoom at its end and clears the reference.
    Tween::TweenerHandle<float> running = _scaleTweener;
    // Called on a copy because the completion callback resets the member while Kill is still
    // running.
    running.Kill(/*complete=*/true);
    _scaleTweener = {};
}

// ---- zoom ranges and scripted moves

void IslandCameraController::SetZoomFactor(Engine::Vector2 factor) {
    // Changes the limits only; the present zoom stays until a pinch or a tween moves it. The
    // capture minimum of 2.2 gives a soft minimum of about 1.83.
    minZoom = factor.x;
    maxZoom = factor.y;
    softMinZoom = factor.x / kSoftZoomDivisor;
}

void IslandCameraController::ToggleCaptureMode(bool on) {
    _captureMode.SetValue(on);
    if (on) {
        SetZoomFactor(captureZoomFactor);
        return;
    }
    SetZoomFactor(originalZoomFactor);
    KillScaleTween();
    // The camera always leaves capture mode at the widest view.
    StartScaleTween(maxZoom, kSnapDuration, Tween::Ease::OutCirc);
}

void IslandCameraController::InspectPoint(InspectConfig config) {
    Gfx::Camera* camera = cam();
    const Engine::Vector3 target{config.position.x, config.position.y, kInspectDepth};
    // A jump calls onComplete before InspectPoint returns, so a caller must be ready for it by
    // then. With maxZoom 10, a zoomFactor of 0.5 gives a size of 5 on both paths.
    if (!config.playAnimation) {
        transform().SetPosition(target);
        if (camera) camera->SetOrthographicSize(maxZoom * config.zoomFactor);
        if (config.onComplete) config.onComplete();
        return;
    }
    Engine::Ref<Engine::Transform> moved(&transform());
    auto move = Tween::To([moved] { return moved ? moved->position() : Engine::Vector3{}; },
                          [moved](Engine::Vector3 v) {
                              if (moved) moved->SetPosition(v);
                          },
                          target, config.duration);
    _inspectTween = Tween::Sequence();
    // Join runs the zoom beside the move over the same duration, so onComplete comes when both are
    // done.
    _inspectTween.Append(move).Join(DOZoom(config.zoomFactor * maxZoom, config.duration));
    _inspectTween.SetEase(config.ease).SetLink(gameObject());
    if (config.onComplete) _inspectTween.OnComplete(std::move(config.onComplete));
}

// Captures a Ref to the controller, since the handle goes to the caller, who may keep it longer
// than the controller lives. Writing _zoomRP keeps the pan clamp's view size in step.
Tween::TweenerHandle<float> IslandCameraController::DOZoom(float endValue, float duration) {
    Engine::Ref<IslandCameraController> self(this);
    return Tween::To([self] { return self ? self->_zoomRP.Value() : 0.0f; },
                     [self](float v) {
                         IslandCameraController* c = self.Get();
                         if (!c) return;
                         c->_zoomRP.SetValue(v);
                         if (Gfx::Camera* camera = c->cam()) camera->SetOrthographicSize(v);
                     },
                     endValue, duration);
}

// ---- screenshots

std::shared_ptr<Gfx::Texture2D> IslandCameraController::TakeScreenshot(
    const UiKit::RectTransform& area, bool round) {
    Gfx::Camera* camera = cam();
    if (!camera) return nullptr;
    ScreenAspectManager* aspectManager = AspectManager();
    const float s = aspectManager ? aspectManager->ScaleFactor() : 1.0f;
    const Engine::Rect size = area.rect();
    const float width = s * size.width;
    const float height = s * size.height;
    const Engine::Vector3 p = camera->transform().position();
    const Engine::Vector3 at = area.position();
    const Engine::Vector3 scale = area.lossyScale();
    if (scale.x == 0 || scale.y == 0) {
        Engine::Log::Error(std::string(kPrefix) + "a screenshot area of zero scale");
        return nullptr;
    }
    // Turns the area's world offset from the camera into pixels, then steps back half the size to
    // reach the corner, taking the area's position as its centre. For a 1000 pixel wide target, s
    // 2, width 200, an offset of 1 and a scale of 0.01, x is 500 + 200 - 100 = 600.
    const float x = camera->targetWidth() / 2.0f + (s * (at.x - p.x) / scale.x - width / 2);
    const float y = camera->targetHeight() / 2.0f + (s * (at.y - p.y) / scale.y - height / 2);
    std::shared_ptr<Gfx::Texture2D> texture = TakeScreenshotByRect({x, y, width, height});
    if (texture && round)
        Utility::Velo::Texture2DExtensions::MakeTextureRound(*texture,
                                                             std::min(width, height) * 0.5f);
    return texture;
}

std::shared_ptr<Gfx::Texture2D> IslandCameraController::TakeScreenshotByRect(Engine::Rect rect) {
    Gfx::Camera* camera = cam();
    if (!camera) return nullptr;
    const int width = static_cast<int>(rect.width);
    const int height = static_cast<int>(rect.height);
    if (width < 1 || height < 1) {
        Engine::Log::Error(std::string(kPrefix) + "refused a screenshot of " +
                           std::to_string(width) + " x " + std::to_string(height));
        return nullptr;
    }
    if (!Gfx::Device::TryCurrent()) {
        Engine::Log::Error(std::string(kPrefix) + "no GL device to render with");
        return nullptr;
    }
    // The whole view is rendered at the full target size and only the rectangle is copied out, so
    // rect is in target pixels.
    auto target = std::make_shared<Gfx::RenderTexture>(
        camera->targetWidth(), camera->targetHeight(), Gfx::TextureFormat::RGBA8,
        /*depth=*/true, "IslandScreenshotTarget");
    camera->SetTargetTexture(target);
    camera->Render();
    auto picture =
        std::make_shared<Gfx::Texture2D>(width, height, Gfx::TextureFormat::RGBA8, "Screenshot");
    picture->ReadPixels(*target,
                        {static_cast<int>(rect.x), static_cast<int>(rect.y), width, height});
    // Detached before the release, so that the camera does not keep drawing into a released
    // target.
    camera->SetTargetTexture(nullptr);
    target->Release();
    return picture;
}

std::shared_ptr<Gfx::Texture2D> IslandCameraController::TakeFullscreenScreenshot() {
    Gfx::Camera* camera = cam();
    if (!camera) return nullptr;
    return TakeScreenshotByRect(
        {0, 0, float(camera->targetWidth()), float(camera->targetHeight())});
}

}  // namespace Mirelo::IslandScene
