/*
 * Builds either a real fade or an empty sequence, then gives both the same link and completion, so
 * the end steps are written once.
 */
#include "ui/states/canvas_group_fade.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/ref.h"
#include "platform/uikit/canvas_group.h"

namespace Mirelo {

Tween::TweenHandle CanvasGroupFade(Engine::GameObject& owner, UiKit::CanvasGroup* group,
                                   float alpha, float duration, Tween::Ease ease,
                                   std::function<void()> onComplete, bool deactivateAtEnd,
                                   const std::string& warningPrefix) {
    Tween::TweenHandle tween;
    if (group) {
        // The callbacks hold a Ref instead of the raw pointer because the group may be destroyed
        // while the tween runs; reads then give 0 and writes do nothing.
        Engine::Ref<UiKit::CanvasGroup> target(group);
        tween = Tween::To([target] { return target ? target->alpha() : 0.0f; },
                          [target](float value) {
                              if (target) target->SetAlpha(value);
                          },
                          alpha, duration)
                    .SetEase(ease);
    } else {
        Engine::Log::Warning(warningPrefix + owner.name() +
                             " has no canvas group to fade; only its end runs");
        tween = Tween::Sequence();
    }
    Engine::Ref<Engine::GameObject> object(owner);
    // The callback runs while the object is still active. It may destroy the object, so the
    // reference is tested only afterwards.
    tween.SetLink(owner).OnComplete([onComplete = std::move(onComplete), object, deactivateAtEnd] {
        if (onComplete) onComplete();
        if (deactivateAtEnd && object) object->SetActive(false);
    });
    return tween;
}

}  // namespace Mirelo
