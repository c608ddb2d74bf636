/*
 * Turns finger taps into ball events through one pending record. A tap that hits a ball either
 * opens the record or, on the same ball, closes it as a double tap; the physics step closes it as
 * a single tap once it is too old. Both endings clear the record before publishing.
 */
#include "home/board/water_ball_container_view_tap.h"

#include "home/water_ball/water_ball_render_camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/gfx/scene/camera.h"
#include "platform/input/touch.h"
#include "platform/physics2d/camera_ray_cast.h"

namespace Mirelo::HomeScene {

float WaterBallContainerViewTap::Now() const {
    return static_cast<float>(world().loop().time());
}

IWaterBallView* WaterBallContainerViewTap::DetectWaterBallView(
    Engine::Vector2 screenPosition) const {
    Gfx::Camera* camera = renderCamera.Get();
    if (!camera)
        if (WaterBallRenderCamera* holder = WaterBallRenderCamera::instance())
            camera = holder->renderCamera();
    if (!camera) return nullptr;
    Physics2D::RaycastHit2D hit =
        Physics2D::GetRayIntersection(*camera, screenPosition, kMaximumRayDistance, kBallLayerMask);
    if (!hit) return nullptr;
    // The collider may sit on a child object, so the view is searched for upwards; a collider
    // without one counts as no ball.
    return hit.collider->GetComponentInParent<IWaterBallView>();
}

void WaterBallContainerViewTap::OnEnable() {
    _fingerTapSubscription =
        Input::Touch::Current().OnFingerTap.Subscribe([this](const Input::Finger& finger) {
            if (finger.IsOverGui()) return;
            if (IWaterBallView* view = DetectWaterBallView(finger.screenPosition()))
                HandleTap(view);
        });
}

void WaterBallContainerViewTap::OnDisable() {
    _fingerTapSubscription.Reset();
}

void WaterBallContainerViewTap::HandleTap(IWaterBallView* view) {
    if (!view) return;
    // Published before the tap is classified, so a tap that is then ignored still counts here.
    _fingerTap.OnNext(Rx::unit);
    if (!_pending)
        HandleFirstTap(view);
    else if (HandleSecondTap(view, *_pending))
        TriggerDoubleTapEvent();
}

void WaterBallContainerViewTap::HandleFirstTap(IWaterBallView* view) {
    _pending = TapRecord{view, Now()};
}

bool WaterBallContainerViewTap::HandleSecondTap(IWaterBallView* view, const TapRecord& record) {
    return record.view.Get() == view;
}

void WaterBallContainerViewTap::FixedUpdate() {
    if (_pending && Now() - _pending->time > maximumDoubleTapInterval) TriggerTapEvent();
}

void WaterBallContainerViewTap::TriggerTapEvent() {
    TapRecord record = *_pending;
    // Cleared first, so a subscriber that causes another tap starts a new record instead of
    // meeting the old one.
    _pending.reset();
    // The ball may have been destroyed while the tap waited; the tap is then dropped.
    if (IWaterBallView* view = record.view.Get()) _tap.OnNext(view);
}

void WaterBallContainerViewTap::TriggerDoubleTapEvent() {
    TapRecord record = *_pending;
    _pending.reset();
    if (IWaterBallView* view = record.view.Get()) _doubleTap.OnNext(view);
}

}  // namespace Mirelo::HomeScene
