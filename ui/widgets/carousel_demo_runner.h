// CarouselDemoRunner: a development aid that fills its carousel with its
// sprites one second (of game time) after it starts, the first one selected.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/tween/tween_handle.h"
#include "ui/widgets/carousel.h"

namespace Mirelo {

class CarouselDemoRunner : public Engine::Component {
  public:
    static constexpr float kDelaySeconds = 1;

    // Scene settings.
    Engine::Ref<Carousel> carousel;
    Carousel::SpriteList sprites;

    void Start() override;
    void OnDestroy() override;

  private:
    Tween::TweenHandle _delay;
};

}  // namespace Mirelo
