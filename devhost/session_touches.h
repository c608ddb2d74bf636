// SessionTouches: where the development host's player puts a finger. Each
// lookup finds its target among the loaded scenes' active objects and gives
// its screen point in pixels ((0, 0) bottom left, as the touch input takes
// them), or none with the reason in `why`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/math.h"

namespace Mirelo::DevHost::SessionTouches {

// The ball of the task with this id on the board's page in view.
std::optional<Engine::Vector2> Ball(int32_t taskId, std::string& why);
// The middle of the mascot's character.
std::optional<Engine::Vector2> Mascot(std::string& why);
// The middle of the first active, interactable button whose object has this
// name, in hierarchy order over the loaded scenes.
std::optional<Engine::Vector2> Button(const std::string& name, std::string& why);

}  // namespace Mirelo::DevHost::SessionTouches
