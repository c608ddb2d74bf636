/*
 * Builds the tween sequences that show and hide a toast and returns them to the caller. FadeIn
 * lifts the toast above its remembered place, then runs the slide back and the rise in alpha
 * together; FadeOut changes the alpha alone. Both use AlphaTo, so they share one duration and
 * ease. The remembered place is the end of each slide, which keeps repeated calls from drifting.
 */
#include "home/scenes/new_key_toast.h"

#include "platform/engine/game_object.h"

namespace Mirelo::HomeScene {

UiKit::CanvasGroup* NewKeyToast::canvasGroup() {
    if (!_canvasGroup.IsAlive()) _canvasGroup = GetComponent<UiKit::CanvasGroup>();
    return _canvasGroup.Get();
}

UiKit::RectTransform* NewKeyToast::rectTransform() {
    if (!_rectTransform.IsAlive()) _rectTransform = UiKit::RectTransform::Of(gameObject());
    return _rectTransform.Get();
}

void NewKeyToast::Start() {
    if (UiKit::RectTransform* rect = rectTransform()) {
        _originAnchorPos = rect->anchoredPosition();
        _originKnown = true;
    }
}

void NewKeyToast::SetColor(Engine::Color color) {
    if (UiKit::Image* image = imageKey.Get()) image->SetColor(color);
    if (ZtText* text = textKeyCount.Get()) text->SetColor(color);
}

// The lambdas look the group up through a Ref at each step, so once it is gone the getter gives 0
// and the setter does nothing.
Tween::TweenHandle NewKeyToast::AlphaTo(float alpha) {
    Engine::Ref<UiKit::CanvasGroup> group(canvasGroup());
    return Tween::To(
               [group] {
                   const UiKit::CanvasGroup* g = group.Get();
                   return g ? g->alpha() : 0.0f;
               },
               [group](float a) {
                   if (UiKit::CanvasGroup* g = group.Get()) g->SetAlpha(a);
               },
               alpha, fadeDuration)
        .SetEase(fadeEase);
}

Tween::SequenceHandle NewKeyToast::FadeIn(std::function<void()> onComplete) {
    Tween::SequenceHandle sequence = Tween::Sequence();
    if (UiKit::RectTransform* rect = rectTransform()) {
        // Before its start a toast has not yet remembered its place.
        if (!_originKnown) Start();
        // With the place at y 100 and a distance of 10, the toast jumps to 110 and slides to 100.
        // A call made midway, at 104, starts from 114 and still ends at 100.
        const Engine::Vector2 at = rect->anchoredPosition();
        rect->SetAnchoredPosition({at.x, at.y + fadeDistnace});
        Engine::Ref<UiKit::RectTransform> target(rect);
        sequence.Append(Tween::To(
                            [target] {
                                const UiKit::RectTransform* r = target.Get();
                                return r ? r->anchoredPosition().y : 0.0f;
                            },
                            [target](float y) {
                                if (UiKit::RectTransform* r = target.Get())
                                    r->SetAnchoredPosition({r->anchoredPosition().x, y});
                            },
                            _originAnchorPos.y, fadeDuration)
                            .SetEase(fadeEase));
    }
    // Joined, not appended, so the alpha rises during the slide.
    sequence.Join(AlphaTo(1));
    if (onComplete) sequence.OnComplete(std::move(onComplete));
    return sequence.SetLink(gameObject());
}

Tween::SequenceHandle NewKeyToast::FadeOut(std::function<void()> onComplete) {
    Tween::SequenceHandle sequence = Tween::Sequence();
    sequence.Append(AlphaTo(0));
    if (onComplete) sequence.OnComplete(std::move(onComplete));
    return sequence.SetLink(gameObject());
}

}  // namespace Mirelo::HomeScene
