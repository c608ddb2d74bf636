/*
 * Runs the stored action on a click and switches the marker's object, while the trigger's own
 * object stays active.
 */
#include "island/story/island_story_trigger.h"

#include <utility>

#include "platform/engine/game_object.h"

namespace Mirelo::IslandScene {

void IslandStoryTrigger::SetTriggerEnable(bool enable) {
    // Without a marker set, the call does nothing.
    if (Engine::Transform* sprite = triggerSprite.Get()) sprite->gameObject().SetActive(enable);
}

// Replaces the earlier action; an empty function makes clicks do nothing.
void IslandStoryTrigger::SetTriggerDidClickAction(std::function<void()> action) {
    triggerDidClickAction = std::move(action);
}

void IslandStoryTrigger::OnMouseUpAsButton() {
    // A copy: the action may set another one.
    if (std::function<void()> action = triggerDidClickAction) action();
}

}  // namespace Mirelo::IslandScene
