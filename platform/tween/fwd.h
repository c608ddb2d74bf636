// Forward declarations of the tween module, for headers that only pass
// handles by reference.
#pragma once

namespace Tween {

enum class Ease : int;
enum class LoopType;
enum class UpdateType;

template <class Self>
class BasicHandle;
class TweenHandle;
template <class T>
class TweenerHandle;
class SequenceHandle;
class TweenManager;

}  // namespace Tween
