/*
 * Turns a play by number into a state change on the UIComponent and gives the number back when
 * that change's tween sequence reaches its last step. Play stores the number and a fresh subject,
 * then sets the state; CreateStateTween builds the sequence, whose closing callback calls Reached;
 * Reached answers only for the number still pending.
 */
#include "chest/reward/chest_reward_view_animator.h"

#include <string>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/tween/sequence_handle.h"
#include "platform/tween/tween.h"
#include "platform/uikit/canvas_group.h"
#include "ui/states/ui_component.h"

namespace Mirelo::ChestScene {

Rx::Observable<int> ChestRewardViewAnimator::Play(int state) {
    std::shared_ptr<const ChestRewardUIComponentState> target =
        ChestRewardUIComponentState::Of(state);
    UIComponent* component = GetComponent<UIComponent>();
    if (!target || !component) {
        Engine::Log::Warning("[ChestRewardViewAnimator] " + name() + " cannot play state " +
                             std::to_string(state));
        return Rx::Return(state);
    }
    _playing = state;
    // Dropping the older subject lets its observers go without an end event.
    _played = std::make_unique<Rx::Subject<int>>();
    // Taken before SetState: if Reached ran inside that call, `_played` would already be empty
    // here.
    Rx::Observable<int> stream = _played->AsObservable();
    component->SetState(target, true);
    return stream;
}

void ChestRewardViewAnimator::Reached(int state) {
    // States the component enters by itself end here too. After Open (1) has been given, the
    // following Idle arrives as 0 while `_playing` is still 1, and is ignored.
    if (state != _playing || !_played) return;
    // Moved to a local first, so an observer that calls Play from OnNext can install a new subject
    // without destroying the one still emitting.
    std::unique_ptr<Rx::Subject<int>> subject = std::move(_played);
    subject->OnNext(state);
    subject->OnCompleted();
}

Tween::TweenHandle ChestRewardViewAnimator::CreateStateTween(
    std::shared_ptr<const ChestRewardUIComponentState>,
    std::shared_ptr<const ChestRewardUIComponentState> to, bool animated) {
    const int rawValue = to ? to->rawValue() : 0;
    Tween::SequenceHandle sequence = Tween::Sequence();
    UiKit::CanvasGroup* group = GetComponent<UiKit::CanvasGroup>();
    const bool fade =
        to == ChestRewardUIComponentState::Open || to == ChestRewardUIComponentState::Close;
    if (group && fade) {
        const float alpha = to == ChestRewardUIComponentState::Open ? 1.0f : 0.0f;
        if (animated) {
            Engine::Ref<UiKit::CanvasGroup> target(*group);
            // Open restarts from transparent; Close leaves the alpha alone and fades from whatever
            // it is, so a half-open screen does not jump.
            if (to == ChestRewardUIComponentState::Open) group->SetAlpha(0);
            sequence.Append(Tween::To([target] { return target ? target->alpha() : 0.0f; },
                                      [target](float value) {
                                          if (target) target->SetAlpha(value);
                                      },
                                      alpha, fadeSeconds));
        } else {
            group->SetAlpha(alpha);
        }
    }
    // Before the component hears of the end: the play's stream gives the
    // state first, then the delegate moves on.
    sequence.AppendCallback([self = Engine::Ref<ChestRewardViewAnimator>(this), rawValue] {
        if (ChestRewardViewAnimator* animator = self.Get()) animator->Reached(rawValue);
    });
    return sequence;
}

}  // namespace Mirelo::ChestScene
