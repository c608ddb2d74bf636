// Progressbar: a fill bar with a count text. Its animation runs across
// several fills ("laps"): each time the animated value passes a multiple of
// the maximum the bar wraps from full back to empty, and every lap adds one
// progressbarDuration to the animation. PercentageDidReachMax fires when an
// animation ends with the bar full.
//
// A maximum of 0 or less shows an empty bar (the numbers still show in the
// text) and an animation to it ends at once, without a tween.
//
// Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/gfx/texture.h"
#include "platform/rx/subject.h"
#include "platform/rx/unit.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_handle.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/image.h"
#include "ui/widgets/widget_text.h"

namespace Mirelo {

class Progressbar : public Engine::Component {
  public:
    // Within this of the maximum a value shows as full.
    static constexpr float kFullMargin = 0.05f;
    // Seconds an animation waits before it moves.
    static constexpr float kAnimationDelay = 0.2f;

    Progressbar();
    ~Progressbar() override;

    // Scene settings.
    Engine::Ref<UiKit::Image> imageBackground;
    Engine::Ref<UiKit::Image> imagePercentage;
    Engine::Ref<Widgets::CountText> textPercentage;
    Engine::Ref<UiKit::CanvasGroup> canvasGroup;
    Tween::Ease progressbarEase = Tween::Ease::OutExpo;
    float progressbarDuration = 0.4f;
    float initialAlpha = 1;
    float fadeDuration = 0.3f;
    Tween::Ease fadeEase = Tween::Ease::Linear;

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetTextColor(Gfx::Color32 color);
    void SetFillColor(Gfx::Color32 color);
    void SetBackgroundColor(Gfx::Color32 color);
    void SetProgressbarColors(Gfx::Color32 text, Gfx::Color32 fill, Gfx::Color32 background);

    // Fill value / max, text "{value} / {max}".
    virtual void SetProgress(float value, float max);

    void SetAnimateTarget(float target, float max);
    // Animates to the stored target when one was set, else shows it at once;
    // either way an exact multiple of max ends on a full bar.
    Rx::Observable<Rx::Unit> AnimateIfNeeded();
    // Ends any running animation silently (its stream never emits or
    // completes), then animates from the value reached so far. The stream
    // emits once and completes when the animation ends.
    Rx::Observable<Rx::Unit> AnimateTo(float target, float max);
    // How many fills an animation from `from` to `target` passes.
    static int LapCount(float from, float target, float max);

    Rx::Observable<Rx::Unit> PercentageDidReachMax() const {
        return _percentageDidReachMax.AsObservable();
    }

    // Activates the object and fades the group in; onComplete at the end.
    Tween::TweenHandle FadeIn(std::function<void()> onComplete = {});
    // Fades the group out; at the end onComplete, then the object is deactivated.
    Tween::TweenHandle FadeOut(std::function<void()> onComplete = {});

    float currentValue() const { return _currentValue; }
    float currentAnimateValue() const { return _currentAnimateValue; }

  protected:
    Rx::Subject<Rx::Unit> _percentageDidReachMax;
    Tween::TweenHandle _tween;
    bool _keepMaxValue = false;
    bool _needAnimate = false;
    float _currentValue = 0;
    float _currentAnimateValue = -1;
    float _targetValue = 0;
    float _maxValue = 0;
    // Shared so that an observer may start the next animation while this one
    // is still delivering its end.
    std::shared_ptr<Rx::Subject<Rx::Unit>> _animationSubject;

  private:
    void EndAnimation();
    Tween::TweenHandle FadeTo(float alpha, std::function<void()> atEnd);
};

}  // namespace Mirelo
