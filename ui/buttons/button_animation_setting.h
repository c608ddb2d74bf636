// ButtonAnimationSetting: how a plain button looks while pressed (scale and
// canvas alpha) and how it gets there (ease and duration). A data asset; the
// defaults leave the button unchanged.
#pragma once

#include "platform/tween/ease.h"

namespace Mirelo {

struct ButtonAnimationSetting {
    float pressedScale = 1;
    float pressedAlpha = 1;
    Tween::Ease ease = Tween::Ease::Linear;
    // Seconds.
    float duration = 0.3f;
};

}  // namespace Mirelo
