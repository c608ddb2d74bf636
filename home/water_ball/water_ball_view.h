// WaterBallView: one open task shown as a water ball: a coloured, hovering,
// droplet-surrounded metaball with the task's title and due line on it. A
// ball never moves, shows, hides or explodes on its own: the board's slots
// (and through the board the home tutorial) ask for every change, and the
// ball answers with streams that emit when the animation is over.
//
// States: Hide (not drawn) -> Growing -> Idle (full size, hovering, droplets
// playing) -> Shrinking -> Hide, with Growing <-> Shrinking also allowed; a
// refused change is silent. A killed animation completes its stream without
// a value, so nothing waiting on it fires (a ball whose shrink is killed by
// PrepareForReuse never reports BallWillDestroy).
//
// Made by WaterBallViewPool from the ball's template, which carries the
// renderer, the droplet system (at most 20 particles), the tap collider, the
// explosion child and the caption. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/container/lazy.h"
#include "host_link/model/task.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/gfx/command_buffer.h"
#include "platform/gfx/scene/particle_system.h"
#include "platform/physics2d/box_collider_2d.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/reactive_property.h"
#include "platform/rx/subject.h"
#include "platform/rx/unit.h"
#include "platform/tween/tween.h"

namespace Mirelo {
class ScreenAspectManager;
class LocalizationManager;
namespace Bridge {
class BridgeHolder;
}
}  // namespace Mirelo

namespace Mirelo::HomeScene {

class DailyReviewManager;
class WaterBallExplosion;
class WaterBallRenderer;
class WaterBallText;
struct WaterBallViewSettings;

class WaterBallView : public Engine::Component {
  public:
    enum class ViewState { Idle = 0, Growing = 1, Shrinking = 2, Hide = 3 };

    // Services come from the process-wide container.
    WaterBallView();
    // Services come from `container`, which must outlive this.
    explicit WaterBallView(DIContainer& container);
    ~WaterBallView() override;

    // Scene settings (the ball's template).
    std::shared_ptr<const WaterBallViewSettings> settings;
    Engine::Ref<WaterBallRenderer> _waterBallRenderer;
    Engine::Ref<Gfx::ParticleSystem> _particleSystem;
    Engine::Ref<Physics2D::BoxCollider2D> _collider;
    Engine::Ref<WaterBallExplosion> _ballExplosion;
    Engine::Ref<WaterBallText> _text;

    // The board's shared buffer, set by the pool; without it nothing is drawn.
    std::shared_ptr<Gfx::CommandBuffer> commandBuffer;

    const std::optional<Task>& task() const { return _task; }
    ViewState viewState() const { return _viewState; }
    Engine::Vector3 BasePosition() const { return _basePosition; }
    float Radius() const { return radiusRP.Value(); }
    Engine::Color Color() const { return colorRP.Value(); }

    // Fires inside Explode, after the collider is off and before anything
    // animates. Replaced on every PrepareForReuse.
    Rx::Observable<Engine::Ref<WaterBallView>> BallWillExplode() const {
        return _ballWillExplode.AsObservable();
    }
    // Fires once per explosion, when both the shrink and the explosion
    // animation have ended, right after the view has entered Hide. Replaced
    // on every PrepareForReuse.
    Rx::Observable<Engine::Ref<WaterBallView>> BallWillDestroy() const {
        return _ballWillDestroy.AsObservable();
    }
    // Fires each time the object is deactivated; the same for the view's life.
    Rx::Observable<Rx::Unit> BallOnDisable() const { return _ballOnDisable.AsObservable(); }

    // Shows the task: name, colours, radius and caption.
    void SetTask(const Task& task);
    // PrepareForLayout, then MoveTo and Show together; emits once both have.
    Rx::Observable<Rx::Unit> Layout(Engine::Vector3 position, bool animated);
    // The steps below run when subscribed (again for each subscription) and
    // emit one unit when their animation completes; with nothing to animate
    // they emit at once.
    Rx::Observable<Rx::Unit> MoveTo(Engine::Vector3 destination, bool animated);
    Rx::Observable<Rx::Unit> Show(bool animated);
    Rx::Observable<Rx::Unit> Hide(bool animated);
    Rx::Observable<Rx::Unit> SwipeIn(float startX, Engine::Vector3 destination);
    Rx::Observable<Rx::Unit> SwipeOut(float endX);
    // Starts the explosion at once; `onCompleted` runs when it is over.
    void Explode(std::function<void()> onCompleted = {});
    // The rest position the hover swings around; the object is put there.
    void SetBasePosition(Engine::Vector3 position);
    // Activates the object and resets the explosion.
    void PrepareForLayout();
    // Deactivates the object, drops every subscription and animation of the
    // last use and switches the collider on again.
    void PrepareForReuse();

    // Refuses (false, nothing changes) a change the state table does not allow.
    bool SetState(ViewState state);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

  private:
    void Bind();
    void UpdateRadius(bool isGreatBall);
    void UpdateText(const Task& task);
    Tween::TweenHandle GrowAnimation(float duration, Tween::Ease ease);
    Tween::TweenHandle ShrinkAnimation(float duration, Tween::Ease ease);
    void StopParticles(bool clear);

    Lazy<ScreenAspectManager> _lazyScreenAspectManager;
    Lazy<LocalizationManager> _lazyLocalizationManager;
    Lazy<DailyReviewManager> _lazyDailyReviewManager;
    Lazy<Bridge::BridgeHolder> _lazyBridgeHolder;

    Rx::ReactiveProperty<float> scaleRP{0.0f};
    Rx::ReactiveProperty<float> seedRP{0.0f};
    Rx::ReactiveProperty<float> radiusRP{0.5f};
    Rx::ReactiveProperty<Engine::Color> colorRP{Engine::Color::white()};
    Rx::ReactiveProperty<Engine::Color> shadowRP{Engine::Color::white()};
    Rx::ReactiveProperty<Engine::Vector2> centerRP{Engine::Vector2{}};

    std::optional<Task> _task;
    ViewState _viewState = ViewState::Hide;
    bool _enableHoverMotion = false;
    Engine::Vector3 _basePosition{};
    Engine::Vector3 _velocity{};
    Engine::Vector3 _hover{};
    Tween::TweenHandle _sizeTween;
    Tween::TweenHandle _positionTween;
    Tween::TweenHandle _swipeTween;
    Rx::CompositeDisposable _ballDidExplodeDisposable;
    Rx::CompositeDisposable _bindings;
    std::vector<Gfx::ParticleSystem::Particle> _particles;
    Rx::Subject<Engine::Ref<WaterBallView>> _ballWillExplode;
    Rx::Subject<Engine::Ref<WaterBallView>> _ballWillDestroy;
    Rx::Subject<Rx::Unit> _ballOnDisable;
};

}  // namespace Mirelo::HomeScene
