// Settings shared by every tween and sequence: loop and update types, the
// callback and property-access signatures, and the value types a tween can
// animate.
#pragma once

#include <concepts>
#include <functional>

#include "platform/engine/math.h"

namespace Tween {

enum class LoopType {
    Restart,      // every cycle runs from the start value to the end value
    Yoyo,         // every other cycle runs backwards
    Incremental,  // every cycle starts where the previous one ended (tweens only;
                  // a sequence treats it as Restart)
};

enum class UpdateType {
    Scaled,    // the frame's game time: stops at time scale 0
    Unscaled,  // the frame's unscaled time: runs whatever the time scale
};

using Callback = std::function<void()>;
// Answers whether the tween's target is still there (alive) or still in the
// active hierarchy (active).
using Predicate = std::function<bool()>;

template <class T>
using Getter = std::function<T()>;
template <class T>
using Setter = std::function<void(T)>;

// The value types a tween interpolates (linearly, per component).
template <class T>
concept Tweenable = std::same_as<T, float> || std::same_as<T, Engine::Vector2> ||
    std::same_as<T, Engine::Vector3> || std::same_as<T, Engine::Vector4> ||
    std::same_as<T, Engine::Color>;

}  // namespace Tween
