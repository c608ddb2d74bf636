// WaterBallContainerViewTap: tells single taps from double taps on the
// board's balls. A tap hits a ball through a ray from the ball camera
// (layer 9 only); a second tap on the same ball within the double-tap window
// is a double tap, and a lone tap is reported only once the window has
// passed, tested at each physics step. A tap on another ball while one is
// pending is ignored. Listens only while enabled.
#pragma once

#include <optional>

#include "home/board/i_water_ball_view.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/input/event.h"
#include "platform/rx/subject.h"

namespace Gfx {
class Camera;
}

namespace Mirelo::HomeScene {

class WaterBallContainerViewTap : public Engine::Component {
  public:
    struct TapRecord {
        Engine::Ref<IWaterBallView> view;
        float time = 0;
    };

    static constexpr int kBallLayerMask = 512;
    static constexpr float kMaximumRayDistance = 20;

    // Scene settings: the camera the balls are seen through (the scene's
    // WaterBallRenderCamera when unset), and the window.
    Engine::Ref<Gfx::Camera> renderCamera;
    float maximumDoubleTapInterval = 0.4f;

    // Every tap that hits a ball.
    Rx::Observable<Rx::Unit> FingerTap() const { return _fingerTap; }
    // A confirmed single tap.
    Rx::Observable<IWaterBallView*> Tap() const { return _tap; }
    Rx::Observable<IWaterBallView*> DoubleTap() const { return _doubleTap; }

    // The ball under a screen point; null when none.
    IWaterBallView* DetectWaterBallView(Engine::Vector2 screenPosition) const;
    // A tap on `view` now, after the ray cast.
    void HandleTap(IWaterBallView* view);
    void HandleFirstTap(IWaterBallView* view);
    // Whether a second tap on `view` completes the pending record.
    bool HandleSecondTap(IWaterBallView* view, const TapRecord& record);

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

  private:
    void TriggerTapEvent();
    void TriggerDoubleTapEvent();
    float Now() const;

    std::optional<TapRecord> _pending;
    Input::Subscription _fingerTapSubscription;
    Rx::Subject<Rx::Unit> _fingerTap;
    Rx::Subject<IWaterBallView*> _tap;
    Rx::Subject<IWaterBallView*> _doubleTap;
};

}  // namespace Mirelo::HomeScene
