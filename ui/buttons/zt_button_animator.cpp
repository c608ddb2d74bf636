/*
 * Builds the tween that carries the button from its present look to the look of the state it
 * enters. CreateStateTween chooses the target scale and alpha, AddScaleAndFade finds the canvas
 * group, and JoinScaleAndFade adds the tweens to the sequence. The tweens read their start values
 * from the live objects, so the state being left plays no part in the result.
 */
#include "ui/buttons/zt_button_animator.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/uikit/canvas_group.h"

namespace Mirelo {

void ZtButtonAnimator::Awake() {
    _button = GetComponent<ZtButton>();
}

ZtButton* ZtButtonAnimator::button() {
    // Looks again while the reference is empty, so a state change that comes before Awake still
    // finds the button.
    if (!_button) _button = GetComponent<ZtButton>();
    return _button.Get();
}

Tween::TweenHandle ZtButtonAnimator::CreateStateTween(std::shared_ptr<const ZtButtonState>,
                                                      std::shared_ptr<const ZtButtonState> toState,
                                                      bool) {
    Tween::SequenceHandle sequence = Tween::Sequence();
    // An empty sequence is still a valid handle for the caller; leaving here also keeps the null
    // setting from being read below.
    if (!setting || !toState) return sequence;
    switch (toState->state()) {
        case ZtButtonState::RawValue::Hovered:
            AddScaleAndFade(sequence, setting->pressedScale, setting->pressedAlpha);
            break;
        case ZtButtonState::RawValue::Enabled:
            AddScaleAndFade(sequence, 1, 1);
            break;
        default:
            break;
    }
    // The joined tweens are linear so that this ease acts only once: InQuad at half time gives
    // 0.25 of the way, not 0.25 squared.
    sequence.SetEase(setting->ease);
    return sequence;
}

void JoinScaleAndFade(Tween::SequenceHandle& sequence, Engine::Transform& transform,
                      UiKit::CanvasGroup* group, float scale, float alpha, float duration) {
    Engine::Ref<Engine::Transform> target(&transform);
    sequence.Join(Tween::To([target] { return target ? target->localScale() : Engine::Vector3(); },
                            [target](Engine::Vector3 v) {
                                if (target) target->SetLocalScale(v);
                            },
                            Engine::Vector3(scale, scale, scale), duration)
                      .SetEase(Tween::Ease::Linear));
    if (!group) return;
    Engine::Ref<UiKit::CanvasGroup> fadeTarget(group);
    sequence.Join(Tween::To([fadeTarget] { return fadeTarget ? fadeTarget->alpha() : 0.0f; },
                            [fadeTarget](float a) {
                                if (fadeTarget) fadeTarget->SetAlpha(a);
                            },
                            alpha, duration)
                      .SetEase(Tween::Ease::Linear));
}

void ZtButtonAnimator::AddScaleAndFade(Tween::SequenceHandle& sequence, float scale, float alpha) {
    ZtButton* owner = button();
    UiKit::CanvasGroup* group = owner ? owner->canvasGroup() : GetComponent<UiKit::CanvasGroup>();
    JoinScaleAndFade(sequence, transform(), group, scale, alpha, setting->duration);
}

}  // namespace Mirelo
