// IslandStoryTrigger: a tap target on the island (a 2D collider on its
// object) with a marker sprite. A click on the collider runs the action set
// on it, if any; the marker is shown and hidden on its own, so the collider
// stays where it is.
#pragma once

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/physics2d/pointer_collider_handler.h"

namespace Mirelo::IslandScene {

class IslandStoryTrigger : public Engine::Component, public Physics2D::IPointerColliderHandler {
  public:
    // Template setting: the marker shown over the target.
    Engine::Ref<Engine::Transform> triggerSprite;
    std::function<void()> triggerDidClickAction;

    // Shows or hides the marker's object.
    void SetTriggerEnable(bool enable);
    void SetTriggerDidClickAction(std::function<void()> action);

    // A press released over the collider.
    void OnMouseUpAsButton() override;
};

}  // namespace Mirelo::IslandScene
