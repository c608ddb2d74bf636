// Fills an empty component field from the component's own scene object.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

namespace Mirelo::Utility::Velo {

class SceneBehaviourExtensions {
  public:
    // When `field` is unset or its object destroyed, takes the first T on the
    // same object (or stays empty when there is none).
    template <class T>
    static void PrepareComponent(const Engine::Component& component, Engine::Ref<T>& field) {
        if (!field) field = component.GetComponent<T>();
    }
};

}  // namespace Mirelo::Utility::Velo
