/*
 * Writes a slot's id and a ball's id to two labels, doing nothing for a label that is unset or
 * destroyed.
 */
#include "home/board/debug_slot.h"

#include <string>

#include "platform/uikit/text_component.h"

namespace Mirelo::NewWaterBall {

void DebugSlot::SetSlotId(std::string_view text) {
    if (UiKit::TextComponent* label = slotId.Get()) label->SetText(text);
}

void DebugSlot::SetBallId(int id) {
    if (UiKit::TextComponent* label = ballId.Get())
        label->SetText(std::string_view(std::to_string(id)));
}

}  // namespace Mirelo::NewWaterBall
