/*
 * Turns finished bubble animations into the next step: Open leads on to Idle, Close asks the
 * screen for the node that follows and hides the bubble.
 */
#include "island/story/dialogue_node_item_view_animator_delegate.h"

#include "island/story/dialogue_ui_view.h"
#include "platform/engine/game_object.h"

namespace Mirelo::IslandScene {

void DialogueNodeItemViewAnimatorDelegate::AnimationWillStart(
    const std::shared_ptr<const DefaultUIComponentState>&, Engine::GameObject& gameObject) {
    gameObject.SetActive(true);
}

void DialogueNodeItemViewAnimatorDelegate::AnimationDidComplete(
    const std::shared_ptr<const DefaultUIComponentState>& state, Engine::GameObject& gameObject) {
    if (!state) return;
    if (state->rawValue() == DefaultUIComponentState::Open->rawValue()) {
        if (UIComponent* bubble = component())
            bubble->SetState(DefaultUIComponentState::Idle, true);
    } else if (state->rawValue() == DefaultUIComponentState::Close->rawValue()) {
        // A spoken line offers no choice, so the index is 0. The screen keeps the timer of the
        // pause, so hiding this object does not stop it.
        if (DialogueUIView* view = dialogueUIView.Get()) view->NextNode(0, kNextNodeDelayMs);
        gameObject.SetActive(false);
    }
}

}  // namespace Mirelo::IslandScene
