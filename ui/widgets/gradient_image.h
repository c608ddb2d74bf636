// GradientImage: a UI image whose own material draws a vertical gradient;
// UpdateGradient hands the material the two colours and the height of the
// transition.
#pragma once

#include "platform/engine/math.h"
#include "platform/uikit/image.h"

namespace Mirelo {

class GradientImage : public UiKit::Image {
  public:
    static constexpr const char* kTopColor = "_TopColor";
    static constexpr const char* kBottomColor = "_BottomColor";
    static constexpr const char* kTransitionY = "_TransitionY";

    // Scene settings.
    Engine::Color _topColor = Engine::Color::white();
    Engine::Color _bottomColor = Engine::Color::white();
    float _transitionY = 0;

    // Does nothing while the image has no material of its own.
    void UpdateGradient();
};

}  // namespace Mirelo
