// CanvasGroupFade: the alpha fade that state components (texts, buttons) run
// on their canvas group: to `alpha` over `duration` with `ease`, linked to the
// owner's object, then `onComplete`, then (when asked) the object hidden.
// Without a group there is nothing to fade: a warning names the owner and the
// end still runs at the next tween update, so callers are never left waiting.
#pragma once

#include <functional>
#include <string>

#include "platform/tween/tween.h"

namespace Engine {
class GameObject;
}
namespace UiKit {
class CanvasGroup;
}

namespace Mirelo {

Tween::TweenHandle CanvasGroupFade(Engine::GameObject& owner, UiKit::CanvasGroup* group,
                                   float alpha, float duration, Tween::Ease ease,
                                   std::function<void()> onComplete, bool deactivateAtEnd,
                                   const std::string& warningPrefix);

}  // namespace Mirelo
