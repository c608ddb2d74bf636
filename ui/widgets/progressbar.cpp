/*
 * Shows a value over a maximum and animates between values, with fades for the whole group.
 * AnimateTo tweens an unwrapped value, such as 3 to 12, and each step wraps it by the maximum
 * before handing it to the virtual SetProgress, so subclasses draw the animation too.
 * _currentAnimateValue keeps the unwrapped value and _currentValue the one shown. A running
 * animation is identified by its subject, which is how the end handler notices that another has
 * replaced it.
 */
#include "ui/widgets/progressbar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/rx/operators/creation.h"
#include "platform/tween/tween.h"

namespace Mirelo {

namespace {

// Floor as an integer, clamped to the 64-bit range (NaN counts as 0).
int64_t FloorToInt(float value) {
    // Tested first because std::clamp would let NaN through, and converting that to an integer is
    // undefined.
    if (std::isnan(value)) return 0;
    double f = std::floor(static_cast<double>(value));
    // A little below 2^63 (about 9.22e18), so the conversion stays in range.
    constexpr double kMax = 9.0e18;
    return static_cast<int64_t>(std::clamp(f, -kMax, kMax));
}

}  // namespace

Progressbar::Progressbar() = default;

Progressbar::~Progressbar() = default;

void Progressbar::Start() {
    if (auto* group = canvasGroup.Get()) group->SetAlpha(initialAlpha);
}

void Progressbar::OnDisable() {
    // A negative value means there is no animated position; the next AnimateTo then starts from
    // _currentValue.
    _currentAnimateValue = -1;
}

void Progressbar::OnDestroy() {
    EndAnimation();
}

void Progressbar::SetTextColor(Gfx::Color32 color) {
    if (auto* text = textPercentage.Get()) text->SetColor(Widgets::ToColor(color));
}

void Progressbar::SetFillColor(Gfx::Color32 color) {
    if (auto* fill = imagePercentage.Get()) fill->SetColor(Widgets::ToColor(color));
}

void Progressbar::SetBackgroundColor(Gfx::Color32 color) {
    if (auto* background = imageBackground.Get()) background->SetColor(Widgets::ToColor(color));
}

void Progressbar::SetProgressbarColors(Gfx::Color32 text, Gfx::Color32 fill,
                                       Gfx::Color32 background) {
    SetTextColor(text);
    SetFillColor(fill);
    SetBackgroundColor(background);
}

void Progressbar::SetProgress(float value, float max) {
    _currentValue = value;
    if (auto* fill = imagePercentage.Get()) fill->SetFillAmount(max > 0 ? value / max : 0);
    if (auto* text = textPercentage.Get())
        text->SetText(Widgets::FormatGeneral(value) + " / " + Widgets::FormatGeneral(max));
}

void Progressbar::SetAnimateTarget(float target, float max) {
    _targetValue = target;
    _maxValue = max;
    _needAnimate = true;
}

Rx::Observable<Rx::Unit> Progressbar::AnimateIfNeeded() {
    // Set before AnimateTo, whose callbacks read it to show an exact multiple as full instead of
    // empty.
    _keepMaxValue = true;
    _currentAnimateValue = -1;
    if (_needAnimate) return AnimateTo(_targetValue, _maxValue);
    SetProgress(_targetValue, _maxValue);
    return Rx::Return(Rx::Unit{});
}

int Progressbar::LapCount(float from, float target, float max) {
    if (!(max > 0)) return 1;
    const int64_t t = FloorToInt(target), m = FloorToInt(max), c = FloorToInt(from);
    // A maximum between 0 and 1 floors to 0 and would divide by zero below.
    if (m == 0) return 1;
    // From 3 to 12 of 5 gives 2 - 0 + 1 = 3: two full fills and a part one. From 3 to 10 gives 2 -
    // 0 + 0 = 2.
    int64_t laps = t / m - c / m + (t % m != 0 ? 1 : 0);
    // Going backwards can give 0 or less, as 12 to 3 of 5 gives 0 - 2 + 1 = -1; one lap keeps the
    // duration from vanishing.
    return static_cast<int>(std::clamp<int64_t>(laps, 1, std::numeric_limits<int>::max()));
}

void Progressbar::EndAnimation() {
    // Dropping the subject lets its observers go without an end event.
    _animationSubject.reset();
    _tween.Kill(false);
    _tween = {};
}

Rx::Observable<Rx::Unit> Progressbar::AnimateTo(float target, float max) {
    EndAnimation();
    if (!(max > 0)) {
        SetProgress(target, max);
        _keepMaxValue = false;
        return Rx::Return(Rx::Unit{});
    }
    auto subject = std::make_shared<Rx::Subject<Rx::Unit>>();
    _animationSubject = subject;
    // Goes on from the unwrapped position if there is one, so an interrupted animation doesn't
    // jump back a lap.
    if (_currentAnimateValue < 0) _currentAnimateValue = _currentValue;

    const int laps = LapCount(_currentAnimateValue, target, max);
    const Engine::ObjectId self = id();
    auto onValue = [this, self, max](float x) {
        // The id is captured by value, so this check needs no member of a bar that may already be
        // destroyed.
        if (!Engine::ObjectSlots::IsAlive(self)) return;
        _currentAnimateValue = x;
        // 7.5 of 5 shows as 2.5. While the maximum is kept, a remainder above 4.95 shows as 5.
        float shown = std::fmod(x, max);
        if (_keepMaxValue && shown > max - kFullMargin) shown = max;
        SetProgress(shown, max);
    };
    auto onEnd = [this, self, target, max, subject] {
        if (!Engine::ObjectSlots::IsAlive(self)) return;
        float final = std::fmod(target, max);
        // Here the test is at the low end: a target of 10 of 5 leaves 0, which becomes 5.
        if (_keepMaxValue && final < kFullMargin) final = max;
        SetProgress(final, max);
        // SetProgress has just stored the final value in _currentValue, so this tests what is
        // shown.
        if (_currentValue > max - kFullMargin) _percentageDidReachMax.OnNext(Rx::Unit{});
        // An observer of the event may have started the next animation.
        if (_animationSubject != subject) return;
        // All state is reset before the subject emits; an observer that starts a new animation
        // from OnNext would otherwise have its subject and tween wiped.
        _keepMaxValue = false;
        _animationSubject.reset();
        _tween = {};
        subject->OnNext(Rx::Unit{});
        subject->OnCompleted();
    };
    // Three laps at the default 0.4 s take 1.2 s, after the 0.2 s delay.
    _tween = Tween::Virtual(_currentAnimateValue, target, laps * progressbarDuration, onValue)
                 .SetDelay(kAnimationDelay)
                 .SetEase(progressbarEase)
                 .SetUpdate(Tween::UpdateType::Unscaled)
                 .SetLink(gameObject())
                 .OnComplete(onEnd);
    return subject->AsObservable();
}

Tween::TweenHandle Progressbar::FadeTo(float alpha, std::function<void()> atEnd) {
    // The callbacks hold their own copy of the reference and test it at each use, so they don't
    // need the bar itself.
    Engine::Ref<UiKit::CanvasGroup> group = canvasGroup;
    return Tween::To([group] { return group ? group->alpha() : 0.0f; },
                     [group](float a) {
                         if (group) group->SetAlpha(a);
                     },
                     alpha, fadeDuration)
        .SetEase(fadeEase)
        .SetLink(gameObject())
        .OnComplete(std::move(atEnd));
}

Tween::TweenHandle Progressbar::FadeIn(std::function<void()> onComplete) {
    gameObject().SetActive(true);
    return FadeTo(1, [onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    });
}

Tween::TweenHandle Progressbar::FadeOut(std::function<void()> onComplete) {
    const Engine::ObjectId self = id();
    return FadeTo(0, [this, self, onComplete = std::move(onComplete)] {
        // Runs while the object is still active. It may destroy the bar, hence the check before
        // deactivating.
        if (onComplete) onComplete();
        if (Engine::ObjectSlots::IsAlive(self)) gameObject().SetActive(false);
    });
}

}  // namespace Mirelo
