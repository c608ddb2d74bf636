/*
 * Copies the gradient fields to the material when asked, so a later field change needs another
 * UpdateGradient call.
 */
#include "ui/widgets/gradient_image.h"

#include "platform/gfx/material.h"

namespace Mirelo {

void GradientImage::UpdateGradient() {
    const auto& own = material();
    if (!own) return;
    own->SetColor(kTopColor, _topColor);
    own->SetColor(kBottomColor, _bottomColor);
    own->SetFloat(kTransitionY, _transitionY);
}

}  // namespace Mirelo
