/*
 * Links a story's view with its tap targets: Start gives each live trigger its view, and enabling
 * or disabling the story switches the triggers' whole objects.
 */
#include "island/story/story_view.h"

#include "platform/engine/game_object.h"

namespace Mirelo::IslandScene {

void StoryTrigger::Bind(StoryView& view) { _storyView = &view; }

void StoryTrigger::SetTriggerEnable(bool enable) { gameObject().SetActive(enable); }

void StoryView::SetStoryEnable(bool enable) {
    for (auto& trigger : storyTriggers)
        if (StoryTrigger* t = trigger.Get()) t->SetTriggerEnable(enable);
}

void StoryView::Start() {
    for (auto& trigger : storyTriggers)
        if (StoryTrigger* t = trigger.Get()) t->Bind(*this);
}

}  // namespace Mirelo::IslandScene
