// ChestSelectCarouselItem: one page of the chest island select's strip: the
// island's picture, or its placeholder while there is none.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "ui/widgets/carousel_item.h"

namespace UiKit {
class Image;
}

namespace Mirelo::ChestScene {

class ChestSelectCarouselItem : public Engine::Component, public ICarouselItem {
  public:
    // Template settings.
    Engine::Ref<UiKit::Image> image;
    Engine::Ref<UiKit::Image> placeHolder;

    void SetImage(const std::shared_ptr<Gfx::Sprite>& sprite) override;
};

}  // namespace Mirelo::ChestScene
