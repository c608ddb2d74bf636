/*
 * Ties the visibility of a HUD object to that of the island: both are shown before an animation
 * and hidden once Close has completed, while a completed Open moves on to Idle.
 */
#include "island/screens/island_ui_view_animator_delegate.h"

#include "island/screens/island_ui_view.h"
#include "platform/engine/game_object.h"

namespace Mirelo::IslandScene {

void IslandUIViewAnimatorDelegate::AnimationWillStart(
    const std::shared_ptr<const DefaultUIComponentState>&, Engine::GameObject& gameObject) {
    gameObject.SetActive(true);
    if (IslandUIView* view = islandUIView.Get()) view->ToggleIslandThemeView(true);
}

void IslandUIViewAnimatorDelegate::AnimationDidComplete(
    const std::shared_ptr<const DefaultUIComponentState>& state, Engine::GameObject& gameObject) {
    // Without a state there is no telling what ended, so both stay as they are.
    if (!state) return;
    switch (state->state()) {
        case DefaultUIComponentState::RawValue::Close:
            gameObject.SetActive(false);
            if (IslandUIView* view = islandUIView.Get()) view->ToggleIslandThemeView(false);
            break;
        case DefaultUIComponentState::RawValue::Open:
            // The change to Idle is animated too, so this method runs again and ends in the
            // default case.
            if (UIComponent* owner = component())
                owner->SetState(DefaultUIComponentState::Idle, true);
            break;
        default:
            break;
    }
}

}  // namespace Mirelo::IslandScene
