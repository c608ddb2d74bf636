/*
 * Reacts to the start and the end of the screen's animations, so that one-shot states move on
 * without help from the code that requested them.
 */
#include "chest/reward/chest_reward_ui_component_state.h"

#include "platform/engine/game_object.h"
#include "ui/states/ui_component.h"

namespace Mirelo::ChestScene {

void ChestRewardUIAnimatorDelegate::AnimationWillStart(
    const std::shared_ptr<const ChestRewardUIComponentState>&, Engine::GameObject& gameObject) {
    // The state is not checked: the object stays active for Close too, until that animation
    // completes.
    gameObject.SetActive(true);
}

void ChestRewardUIAnimatorDelegate::AnimationDidComplete(
    const std::shared_ptr<const ChestRewardUIComponentState>& state,
    Engine::GameObject& gameObject) {
    if (!state) return;
    switch (state->state()) {
        case ChestRewardUIComponentStateRawValue::Open:
        case ChestRewardUIComponentStateRawValue::NextCard:
            if (UIComponent* c = component()) c->SetState(ChestRewardUIComponentState::Idle, true);
            break;
        case ChestRewardUIComponentStateRawValue::Close:
            gameObject.SetActive(false);
            break;
        // Idle and IdleUnopened stop here. Requesting Idle again from its own completion could
        // repeat without end.
        default:
            break;
    }
}

}  // namespace Mirelo::ChestScene
