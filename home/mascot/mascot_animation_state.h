// MascotAnimationState: the stage animator's states, and the value its show
// and hide animations report when they end.
#pragma once

namespace Mirelo::HomeScene {

enum class MascotAnimationState { Invisible = 0, Show = 1, Hide = 2 };

}  // namespace Mirelo::HomeScene
