/*
 * Drives one water ball from its task data to its drawing. SetTask turns a task into colours, a
 * radius and caption strings; colours, radius, scale, seed and centre are reactive properties that
 * Bind forwards to the renderer, and the radius also to the collider and explosion. Layout, Show,
 * Hide, the swipes and Explode run tweens over scale and position, with SetState deciding which
 * phase changes are legal and switching mesh, hover and droplets to match. LateUpdate then adds
 * the hover and records the ball into the shared command buffer, so nothing is drawn until
 * commandBuffer is set.
 */
#include "home/water_ball/water_ball_view.h"

#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "foundation/rx/rx_observable.h"
#include "foundation/utility/easer/easer_helper.h"
#include "foundation/utility/time_stamp_util.h"
#include "home/services/daily_review_manager.h"
#include "home/water_ball/water_ball_explosion.h"
#include "home/water_ball/water_ball_renderer.h"
#include "home/water_ball/water_ball_text.h"
#include "home/water_ball/water_ball_view_settings.h"
#include "host_link/bridge/bridge_holder.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"
#include "platform/json/time_span.h"
#include "ui/screen/screen_aspect_manager.h"
#include "ui/text/localization_manager.h"
#include "ui/theme/color_util.h"

namespace Mirelo::HomeScene {

namespace {

constexpr const char* kPrefix = "[WaterBallView] ";
using Utility::Easer::EaserHelper;
using Utility::Rx::RxObservable;

// Turns a failed service lookup into a log line and null, so a ball lacking one service keeps
// working. Callers must handle null: UpdateRadius then takes a width of 0, UpdateText uses empty
// strings, and Bind skips the language subscription.
template <class T>
T* TryValue(Lazy<T>& lazy, const char* name) {
    try {
        return lazy.Value();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string(kPrefix) + "no " + name + ": " + e.what());
        return nullptr;
    }
}

const WaterBallViewSettings& SettingsOrDefault(
    const std::shared_ptr<const WaterBallViewSettings>& s) {
    static const WaterBallViewSettings kDefaults;
    return s ? *s : kDefaults;
}

// The local calendar day of a Unix time, as a day number: differences of two
// are whole calendar days whatever the length of the days between.
int64_t LocalDayNumber(int64_t unixSeconds) {
    // Integer division drops the time of day: 23:59 and 00:01 two minutes later are one day apart,
    // while 00:01 and 23:59 of the same date are zero apart.
    return Utility::TimeStampUtil::FromUnixtime(unixSeconds, true).Ticks() /
           Json::TimeSpan::TicksPerDay;
}

Gfx::Color32 ToColor32(Engine::Color c) {
    // Rounds to nearest, so 0.5 becomes 128; the clamp keeps out-of-range channels from
    // overflowing the byte.
    auto channel = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// Critically damped follow of one coordinate (the classic smooth-damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the smooth time is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates e^-x without calling exp. From 0 towards 1 at rest, with smoothTime 0.2 and dt
    // 0.1, omega is 10 and x is 1, so this is 1/2.715 or about 0.368; the step ends near 0.263
    // with velocity near 3.68.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step passed the target, or when a value already on the target would not rise
    // above it. The result is then pinned to the target, which makes the velocity below zero.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = (output - target) / std::max(dt, 1e-6f);
    }
    return output;
}

}  // namespace

WaterBallView::WaterBallView() = default;

WaterBallView::WaterBallView(DIContainer& container)
    : _lazyScreenAspectManager(container),
      _lazyLocalizationManager(container),
      _lazyDailyReviewManager(container),
      _lazyBridgeHolder(container) {}

WaterBallView::~WaterBallView() = default;

void WaterBallView::Awake() {
    radiusRP.SetValue(0.5f);
    // Init comes before Bind so that values forwarded by the subscriptions meet an initialised
    // renderer.
    if (_waterBallRenderer) _waterBallRenderer->Init();
    Bind();
    // Set after Bind so that the change reaches the renderer. LateUpdate also uses the seed as the
    // hover phase, which keeps balls with different seeds from bobbing in step.
    seedRP.SetValue(4.0f * float(Engine::Runtime::Current().random().Range(0, 255)));
    // Assigned directly because SetState enters Hide from Shrinking alone; the lines below
    // therefore repeat the effects of its Hide case by hand.
    _viewState = ViewState::Hide;
    if (_waterBallRenderer) _waterBallRenderer->SetEnableMeshRenderer(false);
    _enableHoverMotion = false;
    StopParticles(true);
}

void WaterBallView::Bind() {
    // Every writer of these properties runs on the main thread already, so
    // their changes reach the drawing in the same frame.
    Engine::Ref<WaterBallView> self(this);
    _bindings.Add(scaleRP.Subscribe([self](float v) {
        if (self && self->_waterBallRenderer) self->_waterBallRenderer->SetScale(v);
    }));
    _bindings.Add(seedRP.Subscribe([self](float v) {
        if (self && self->_waterBallRenderer) self->_waterBallRenderer->SetSeed(v);
    }));
    // The radius is half the ball's width, so the collider and the explosion take twice the value:
    // a radius of 0.9 gives a 1.8 by 1.8 tap area.
    _bindings.Add(radiusRP.Subscribe([self](float r) {
        if (!self) return;
        if (self->_waterBallRenderer) self->_waterBallRenderer->SetRadius(r);
        if (self->_collider) self->_collider->SetSize({2 * r, 2 * r});
        if (self->_ballExplosion) self->_ballExplosion->SetScale(2 * r);
    }));
    _bindings.Add(colorRP.Subscribe([self](Engine::Color c) {
        if (self && self->_waterBallRenderer) self->_waterBallRenderer->SetColor(c);
    }));
    _bindings.Add(shadowRP.Subscribe([self](Engine::Color c) {
        if (self && self->_waterBallRenderer) self->_waterBallRenderer->SetShadowColor(c);
    }));
    _bindings.Add(centerRP.Subscribe([self](Engine::Vector2 c) {
        if (self && self->_waterBallRenderer) self->_waterBallRenderer->SetCenter(c);
    }));
    // Without the bridge the ball still works, but its caption is not rebuilt when the language
    // changes.
    if (Bridge::BridgeHolder* bridge = TryValue(_lazyBridgeHolder, "bridge holder")) {
        _bindings.Add(bridge->GetClient().SetLanguageCodeEvent().ObserveOnMainThread().Subscribe(
            [self](const std::string&) {
                // Before the first SetTask there is no task to describe; that call writes the
                // caption itself.
                if (self && self->_task) self->UpdateText(*self->_task);
            },
            [](const Rx::Error& error) {
                Engine::Log::Exception(error, std::string(kPrefix) + "language code");
            }));
    }
}

void WaterBallView::OnDestroy() {
    // Subscriptions end before the tweens are killed. A kill can still run the OnKill callback of
    // a swipe, which is one reason those callbacks test self.
    _bindings.Dispose();
    _ballDidExplodeDisposable.Dispose();
    for (Tween::TweenHandle* tween : {&_sizeTween, &_positionTween, &_swipeTween})
        if (tween->IsActive()) tween->Kill(false);
}

void WaterBallView::SetTask(const Task& task) {
    // Kept as a copy, so a later language change can rebuild the caption without the caller.
    _task = task;
    gameObject().SetName("Ball " + std::to_string(task.id));
    colorRP.SetValue(ColorUtil::RGBAHexToColor(task.tagColor));
    shadowRP.SetValue(ColorUtil::RGBAHexToColor(task.tagShadowColor));
    // Replaces the caption's alpha along with its colour, so on a ball in mid-fade the tag's own
    // alpha shows until the next fade step.
    if (_text) _text->SetTextColor(ToColor32(ColorUtil::RGBAHexToColor(task.tagTextColor)));
    UpdateRadius(task.isGreatBall);
    // Called separately from UpdateRadius, which returns early when the size is unchanged although
    // the strings may differ.
    UpdateText(task);
}

// The radius is a share of the camera's width: at a width of 5.625 an ordinary ball gets 0.155 of
// it, about 0.872, and a great ball 0.2 of it, 1.125.
void WaterBallView::UpdateRadius(bool isGreatBall) {
    ScreenAspectManager* screen = TryValue(_lazyScreenAspectManager, "screen aspect manager");
    const float width = screen ? screen->CurrentCameraSize().x : 0.0f;
    const float radius = (isGreatBall ? 0.2f : 0.155f) * width;
    // An exact comparison is enough, as the same inputs give the same product. It spares the
    // render texture setup and the caption layout when a ball is given a task of the same size.
    if (radius == radiusRP.Value()) return;
    radiusRP.SetValue(radius);
    // The droplet source sits 0.6 of the radius along both axes, about 0.85 of the radius from the
    // centre and so still inside the rim.
    if (_particleSystem)
        _particleSystem->transform().SetLocalPosition({0.6f * radius, 0.6f * radius, 0});
    if (_waterBallRenderer) _waterBallRenderer->SetupRenderTexture(radius);
    if (_text) _text->UpdateSize(isGreatBall, radius);
}

// Compares calendar days, not elapsed seconds, to choose the lower rows. Another day yields a due
// line alone; today yields no due line but may yield a reminder time and a checklist count. An
// unset optional hides its row, and a today task with neither leaves the title alone.
void WaterBallView::UpdateText(const Task& task) {
    LocalizationManager* localization = TryValue(_lazyLocalizationManager, "localization");
    auto text = [&](const std::string& key) {
        return localization ? localization->GetLocalizedString(key) : std::string();
    };
    auto textWithDays = [&](const std::string& key, int64_t days) {
        return localization
                   ? localization->GetLocalizedStringWithArguments(key, {Json::Value(days)})
                   : std::string();
    };

    const int64_t today = LocalDayNumber(Utility::TimeStampUtil::NowInSeconds());
    const int64_t dueDay = LocalDayNumber(task.dueDate);
    std::optional<std::string> dueLine, reminder, checklist;
    if (dueDay > today) {
        dueLine = text("shortcut_tomorrow");
    } else if (dueDay == today) {
        if (task.isReminderEnabled) {
            const Json::DateTime local = Utility::TimeStampUtil::FromUnixtime(task.dueDate, true);
            char buffer[8];
            // Zero padding gives 09:05 for five past nine; with the terminator that takes six of
            // the eight bytes.
            std::snprintf(buffer, sizeof buffer, "%02d:%02d", local.Hour(), local.Minute());
            reminder = buffer;
        }
        if (task.checkListItemCount >= 1) checklist = std::to_string(task.checkListItemCount);
    } else {
        const int64_t days = today - dueDay;
        DailyReviewManager* review = TryValue(_lazyDailyReviewManager, "daily review manager");
        // Availability is asked for only once the time range says morning, and a missing manager
        // counts as no review.
        const bool morningReview = review && review->DailyReviewTimeRange().Value().isInMorning &&
                                   review->IsDailyReviewAvailable().Value();
        if (days == 1 && morningReview) {
            dueLine = text("shortcut_yesterday");
        } else if (days <= 29) {
            // The branches divide the overdue days: 1 takes the singular key, 2 to 4 the middle
            // one and 5 to 29 the last. From 30 on, the line below names no number. A single day
            // gets here only outside the morning review, which has its own wording for yesterday.
            const char* key = days == 1  ? "tasklist_expire_day"
                              : days > 4 ? "tasklist_expire_days_more"
                                         : "tasklist_expire_days";
            dueLine = textWithDays(key, days);
        } else {
            dueLine = text("main_water_ball_expired_date");
        }
    }
    if (_text) _text->SetWaterBallText(task.title, dueLine, reminder, checklist);
}

Rx::Observable<Rx::Unit> WaterBallView::Layout(Engine::Vector3 position, bool animated) {
    // Runs at the call, while MoveTo and Show wait for a subscription. The ball must be active by
    // then, or MoveTo would jump instead of animating.
    PrepareForLayout();
    return RxObservable::ZipUnit(MoveTo(position, animated), Show(animated));
}

Tween::TweenHandle WaterBallView::GrowAnimation(float duration, Tween::Ease ease) {
    // Growth restarts from nothing even if a shrink was interrupted halfway, and the scale drops
    // to 0 at the call, before the sequence first steps.
    scaleRP.SetValue(0);
    Engine::Ref<WaterBallView> self(this);
    auto sequence = Tween::Sequence();
    sequence.Append(Tween::To([self] { return self ? self->scaleRP.Value() : 0.0f; },
                              [self](float v) {
                                  if (self) self->scaleRP.SetValue(v);
                              },
                              1.0f, duration)
                        .SetEase(ease));
    // Appended, so the caption fades in after the growth and the whole sequence lasts duration
    // plus the fade time.
    if (_text) sequence.Append(_text->DOFadeIn());
    return sequence;
}

// Unlike the growth, both parts run side by side, so the sequence lasts as long as the longer one.
// The scale is not reset first, which lets a half-grown ball shrink from its present size.
Tween::TweenHandle WaterBallView::ShrinkAnimation(float duration, Tween::Ease ease) {
    Engine::Ref<WaterBallView> self(this);
    auto sequence = Tween::Sequence();
    if (_text) sequence.Join(_text->DOFadeOut());
    sequence.Join(Tween::To([self] { return self ? self->scaleRP.Value() : 0.0f; },
                            [self](float v) {
                                if (self) self->scaleRP.SetValue(v);
                            },
                            0.0f, duration)
                      .SetEase(ease));
    return sequence;
}

// Deferred, so the state is tested when someone subscribes and not when the observable is made. A
// ball that is already growing or idle refuses Growing, and the caller gets an immediate
// completion with no animation.
Rx::Observable<Rx::Unit> WaterBallView::Show(bool animated) {
    Engine::Ref<WaterBallView> self(this);
    return Rx::Defer([self, animated]() -> Rx::Observable<Rx::Unit> {
        if (!self || !self->SetState(ViewState::Growing)) return Rx::Return(Rx::unit);
        if (!animated) {
            self->scaleRP.SetValue(1);
            return Rx::Return(Rx::unit);
        }
        const WaterBallViewSettings& s = SettingsOrDefault(self->settings);
        Tween::TweenHandle grow = self->GrowAnimation(s.growDuration, s.growEase);
        grow.OnComplete([self] {
            // Idle is what starts the hover and the droplets, so they wait until the ball is full
            // size.
            if (self) self->SetState(ViewState::Idle);
        });
        // Show, Hide and Explode share _sizeTween; two live tweens would otherwise both write the
        // scale.
        EaserHelper::ReplaceTween(self->_sizeTween, grow);
        return RxObservable::FromTween(grow);
    });
}

// Starts from Idle or Growing; a ball already shrinking or hidden completes at once.
Rx::Observable<Rx::Unit> WaterBallView::Hide(bool animated) {
    Engine::Ref<WaterBallView> self(this);
    return Rx::Defer([self, animated]() -> Rx::Observable<Rx::Unit> {
        if (!self || !self->SetState(ViewState::Shrinking)) return Rx::Return(Rx::unit);
        if (!animated) {
            self->scaleRP.SetValue(0);
            return Rx::Return(Rx::unit);
        }
        const WaterBallViewSettings& s = SettingsOrDefault(self->settings);
        Tween::TweenHandle shrink = self->ShrinkAnimation(s.shrinkDuration, s.shrinkEase);
        shrink.OnComplete([self] {
            // Takes effect only while the ball is still shrinking: once a new Show has moved it to
            // Growing, SetState refuses Hide.
            if (self) self->SetState(ViewState::Hide);
        });
        EaserHelper::ReplaceTween(self->_sizeTween, shrink);
        return RxObservable::FromTween(shrink);
    });
}

Rx::Observable<Rx::Unit> WaterBallView::MoveTo(Engine::Vector3 destination, bool animated) {
    Engine::Ref<WaterBallView> self(this);
    return Rx::Defer([self, destination, animated]() -> Rx::Observable<Rx::Unit> {
        if (!self) return Rx::Return(Rx::unit);
        // Measured from the slot, not the transform, since hovering keeps the transform off its
        // slot. The squared limit of 1e-10 means a distance of 0.00001 units.
        if ((destination - self->_basePosition).sqrMagnitude() < 1e-10f)
            return Rx::Return(Rx::unit);
        // An inactive or disabled ball is placed directly at its destination.
        if (!animated || !self->isActiveAndEnabled()) {
            self->SetBasePosition(destination);
            return Rx::Return(Rx::unit);
        }
        const WaterBallViewSettings& s = SettingsOrDefault(self->settings);
        // Starts from the visible position, hover offset included, so the ball does not jump as
        // the move begins.
        Tween::TweenHandle move =
            Tween::To([self] { return self ? self->transform().position() : Engine::Vector3{}; },
                      [self](Engine::Vector3 p) {
                          if (self) self->transform().SetPosition(p);
                      },
                      destination, s.slotMoveDuration)
                .SetEase(s.slotMoveEase)
                .OnComplete([self, destination] {
                    // The slot changes at the end of the move, and from then on the hover circles
                    // the destination.
                    if (self) self->SetBasePosition(destination);
                });
        EaserHelper::ReplaceTween(self->_positionTween, move);
        return RxObservable::FromTween(move);
    });
}

// Moves the ball in from startX while it grows. Unlike Show, it does not stop when SetState
// refuses the change.
Rx::Observable<Rx::Unit> WaterBallView::SwipeIn(float startX, Engine::Vector3 destination) {
    Engine::Ref<WaterBallView> self(this);
    return Rx::Defer([self, startX, destination]() -> Rx::Observable<Rx::Unit> {
        if (!self) return Rx::Return(Rx::unit);
        self->SetState(ViewState::Growing);
        const Engine::Vector3 current = self->transform().position();
        // Puts slot and transform at the starting edge together, keeping y and z, before the tween
        // reads its start.
        self->SetBasePosition({startX, current.y, current.z});
        const WaterBallViewSettings& s = SettingsOrDefault(self->settings);
        auto move =
            Tween::To([self] { return self ? self->transform().position() : Engine::Vector3{}; },
                      [self](Engine::Vector3 p) {
                          if (self) self->transform().SetPosition(p);
                      },
                      destination, s.pageSwipeMoveDuration)
                .SetEase(s.pageSwipeMoveEase)
                .OnComplete([self, destination] {
                    if (self) self->SetBasePosition(destination);
                });
        Tween::TweenHandle grow =
            self->GrowAnimation(s.pageSwipeScaleDuration, s.pageSwipeScaleEase);
        // Join runs the growth alongside the move. Idle is set from OnKill, so a swipe ended early
        // also leaves Growing.
        Tween::TweenHandle swipe = Tween::Sequence().Append(move).Join(grow).OnKill([self] {
            if (self) self->SetState(ViewState::Idle);
        });
        EaserHelper::ReplaceTween(self->_swipeTween, swipe);
        return RxObservable::FromTween(swipe);
    });
}

Rx::Observable<Rx::Unit> WaterBallView::SwipeOut(float endX) {
    Engine::Ref<WaterBallView> self(this);
    return Rx::Defer([self, endX]() -> Rx::Observable<Rx::Unit> {
        if (!self) return Rx::Return(Rx::unit);
        self->SetState(ViewState::Shrinking);
        const Engine::Vector3 current = self->transform().position();
        // Only x changes, so the ball leaves sideways from wherever the hover had it.
        const Engine::Vector3 end{endX, current.y, current.z};
        const WaterBallViewSettings& s = SettingsOrDefault(self->settings);
        auto move =
            Tween::To([self] { return self ? self->transform().position() : Engine::Vector3{}; },
                      [self](Engine::Vector3 p) {
                          if (self) self->transform().SetPosition(p);
                      },
                      end, s.pageSwipeMoveDuration)
                .SetEase(s.pageSwipeMoveEase)
                .OnComplete([self, end] {
                    if (self) self->SetBasePosition(end);
                });
        Tween::TweenHandle shrink =
            self->ShrinkAnimation(s.pageSwipeScaleDuration, s.pageSwipeScaleEase);
        Tween::TweenHandle swipe = Tween::Sequence().Append(move).Join(shrink).OnKill([self] {
            if (self) self->SetState(ViewState::Idle);
        });
        EaserHelper::ReplaceTween(self->_swipeTween, swipe);
        return RxObservable::FromTween(swipe);
    });
}

// Announces the explosion, plays it while the ball shrinks, and finishes when both are done. The
// closing order is onCompleted, then the Hide state, then the destroy notice.
void WaterBallView::Explode(std::function<void()> onCompleted) {
    Engine::Ref<WaterBallView> self(this);
    // Disabled before observers are told, so the ball takes no further taps while it bursts;
    // PrepareForReuse enables it again.
    if (_collider) _collider->SetEnabled(false);
    _ballWillExplode.OnNext(self);
    // An observer of the notice above may have destroyed the ball, so no member is touched before
    // this check.
    if (!self) return;

    // Already complete, so without an explosion child the zip below waits for the shrink alone.
    Rx::Observable<Rx::Unit> exploded = Rx::Return(Rx::unit);
    if (_ballExplosion) {
        _ballExplosion->SetColor(Color());
        _ballExplosion->Explode();
        exploded = _ballExplosion->BallDidExplode();
    } else {
        Engine::Log::Warning(std::string(kPrefix) + "no explosion on " + name());
    }
    SetState(ViewState::Shrinking);
    const WaterBallViewSettings& s = SettingsOrDefault(settings);
    Tween::TweenHandle shrink = ShrinkAnimation(s.shrinkDuration, s.shrinkEase);
    EaserHelper::ReplaceTween(_sizeTween, shrink);
    _ballDidExplodeDisposable.Add(
        RxObservable::ZipUnit(RxObservable::FromTween(shrink), exploded)
            .Take(1)
            .Subscribe([self, onCompleted = std::move(onCompleted)](Rx::Unit) {
                // Runs before the check on self, so the caller hears of the end even if the ball
                // is gone. The callback may itself destroy the ball, hence the check after it.
                if (onCompleted) onCompleted();
                if (!self) return;
                self->SetState(ViewState::Hide);
                self->_ballWillDestroy.OnNext(self);
            }));
}

// Moves slot and transform together. Tweens move just the transform on their steps and call this
// at the end; changing one alone would make the hover pull the ball back.
void WaterBallView::SetBasePosition(Engine::Vector3 position) {
    _basePosition = position;
    transform().SetPosition(position);
}

void WaterBallView::PrepareForLayout() {
    gameObject().SetActive(true);
    if (_ballExplosion) _ballExplosion->Reset();
}

// Returns a used ball to a fresh state for its next task. The property bindings made in Bind are
// left in place, so they carry over to the next use.
void WaterBallView::PrepareForReuse() {
    // Comes first so that OnDisable runs while the tweens and subjects of the ending use still
    // exist.
    gameObject().SetActive(false);
    _ballDidExplodeDisposable = Rx::CompositeDisposable();
    // A disposed subject cannot serve again, so each is replaced at once; observers of the
    // previous use hear nothing from the next.
    _ballWillDestroy.Dispose();
    _ballWillDestroy = Rx::Subject<Engine::Ref<WaterBallView>>();
    _ballWillExplode.Dispose();
    _ballWillExplode = Rx::Subject<Engine::Ref<WaterBallView>>();
    if (_collider) _collider->SetEnabled(true);
    for (Tween::TweenHandle* tween : {&_sizeTween, &_positionTween, &_swipeTween}) {
        if (tween->IsActive()) tween->Kill(false);
        *tween = Tween::TweenHandle();
    }
}

// Applies a phase change if the table allows it, and otherwise returns false without touching
// anything. The full cycle is Hide, Growing, Idle, Shrinking, Hide; Growing and Shrinking may also
// turn into each other. Asking for the current state is refused too, which is how Show and Hide
// ignore repeated calls.
bool WaterBallView::SetState(ViewState state) {
    auto allowed = [](ViewState from, ViewState to) {
        switch (from) {
            case ViewState::Idle:
                return to == ViewState::Shrinking;
            case ViewState::Growing:
                return to == ViewState::Shrinking || to == ViewState::Idle;
            case ViewState::Shrinking:
                return to == ViewState::Growing || to == ViewState::Hide;
            case ViewState::Hide:
                return to == ViewState::Growing;
        }
        return false;
    };
    if (!allowed(_viewState, state)) return false;
    _viewState = state;
    switch (state) {
        case ViewState::Growing:
        case ViewState::Shrinking:
            if (_waterBallRenderer) _waterBallRenderer->SetEnableMeshRenderer(true);
            _enableHoverMotion = false;
            // Stops new droplets but lets the existing ones live out; Hide clears them at once, as
            // the ball is no longer visible.
            StopParticles(false);
            break;
        case ViewState::Hide:
            if (_waterBallRenderer) _waterBallRenderer->SetEnableMeshRenderer(false);
            _enableHoverMotion = false;
            StopParticles(true);
            break;
        case ViewState::Idle:
            if (_waterBallRenderer) _waterBallRenderer->SetEnableMeshRenderer(true);
            _enableHoverMotion = true;
            if (_particleSystem) _particleSystem->Play();
            break;
    }
    return true;
}

void WaterBallView::StopParticles(bool clear) {
    if (!_particleSystem) return;
    _particleSystem->Stop(true, clear ? Gfx::ParticleSystemStopBehavior::StopEmittingAndClear
                                      : Gfx::ParticleSystemStopBehavior::StopEmitting);
}

void WaterBallView::OnDisable() {
    SetState(ViewState::Hide);
    _ballOnDisable.OnNext(Rx::unit);
    // Repeated whatever SetState answered, since a refused change to Hide would leave the droplets
    // alone.
    StopParticles(true);
}

// The hover comes before the drawing, so the ball is recorded at this frame's position. Without a
// command buffer both are skipped.
void WaterBallView::LateUpdate() {
    if (!commandBuffer) return;
    if (_enableHoverMotion) {
        const WaterBallViewSettings& s = SettingsOrDefault(settings);
        const Engine::FrameLoop& loop = Engine::Runtime::Current().loop();
        const float t = float(loop.time());
        const float dt = float(loop.deltaTime());
        const float seed = seedRP.Value();
        // Each axis swings within plus or minus hoverRadius at its own rate, so the path is not a
        // plain line when the rates differ.
        _hover = {s.hoverRadius * std::sin(s.hoverRateX * t + seed),
                  s.hoverRadius * std::sin(s.hoverRateY * t + seed), 0};
        // With no time passed the position holds. Otherwise the ball eases towards slot plus
        // offset, with _velocity carried from frame to frame, and z stays as it was.
        if (dt > 0) {
            const Engine::Vector3 p = transform().position();
            const float x =
                SmoothDamp(p.x, _basePosition.x + _hover.x, _velocity.x, s.smoothTime, dt);
            const float y =
                SmoothDamp(p.y, _basePosition.y + _hover.y, _velocity.y, s.smoothTime, dt);
            transform().SetPosition({x, y, p.z});
        }
    }
    if (!_waterBallRenderer) return;
    if (_particleSystem) {
        const int count = _particleSystem->particleCount();
        // The buffer grows but does not shrink, so a steady droplet count causes no further
        // allocation.
        if (int(_particles.size()) < count) _particles.resize(size_t(count));
        const int read = _particleSystem->GetParticles(_particles, count);
        // The span covers just the particles read this frame; entries beyond it may be left from
        // earlier frames. This must precede RenderBuffer, which draws the ball.
        _waterBallRenderer->PrepareParticles(
            *_particleSystem,
            std::span<const Gfx::ParticleSystem::Particle>(_particles.data(), size_t(read)));
    }
    _waterBallRenderer->RenderBuffer(commandBuffer.get());
}

}  // namespace Mirelo::HomeScene
