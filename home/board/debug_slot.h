// DebugSlot: a debug label over a water-ball slot, showing the slot's id and
// the id of the ball it holds. Nothing in the game sets it; it is for looking
// at a board while working on its layout.
#pragma once

#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace UiKit {
class TextComponent;
}

namespace Mirelo::NewWaterBall {

class DebugSlot : public Engine::Component {
  public:
    // Template settings: the two labels.
    Engine::Ref<UiKit::TextComponent> slotId;
    Engine::Ref<UiKit::TextComponent> ballId;

    void SetSlotId(std::string_view text);
    // The id in decimal.
    void SetBallId(int id);
};

}  // namespace Mirelo::NewWaterBall
