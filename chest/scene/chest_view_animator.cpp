/*
 * Runs one fade at a time on the object's canvas group and reports its end as a stream carrying
 * the played state. Play, a later Play and OnDestroy share the handle of the current tween, which
 * is killed before another replaces it.
 */
#include "chest/scene/chest_view_animator.h"

#include "foundation/rx/rx_observable.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/tween/tween.h"
#include "platform/uikit/canvas_group.h"

namespace Mirelo::ChestScene {

Rx::Observable<int> ChestViewAnimator::Play(int state) {
    if (_current.IsActive()) _current.Kill(false);
    UiKit::CanvasGroup* group = GetComponent<UiKit::CanvasGroup>();
    if (!group || (state != Open && state != Close)) {
        if (group && state == Close) gameObject().SetActive(false);
        return Rx::Return(state);
    }
    Engine::Ref<UiKit::CanvasGroup> target(*group);
    Engine::Ref<Engine::GameObject> object(gameObject());
    // Only Open resets the alpha. A Close that interrupts an opening at 0.4 fades on from 0.4,
    // over the full fadeSeconds.
    if (state == Open) group->SetAlpha(0);
    _current = Tween::To([target] { return target ? target->alpha() : 0.0f; },
                         [target](float value) {
                             if (target) target->SetAlpha(value);
                         },
                         state == Open ? 1.0f : 0.0f, fadeSeconds)
                   .SetLink(gameObject());
    // Deactivation waits for completion, so a close killed by a newer Open does not hide the
    // screen that is opening.
    if (state == Close)
        _current.OnComplete([object] {
            if (object) object->SetActive(false);
        });
    return Utility::Rx::RxObservable::FromTween(_current).Select(
        [state](Rx::Unit) { return state; });
}

void ChestViewAnimator::OnDestroy() {
    if (_current.IsActive()) _current.Kill(false);
}

}  // namespace Mirelo::ChestScene
