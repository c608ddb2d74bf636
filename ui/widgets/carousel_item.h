// ICarouselItem: what a carousel's card view offers: showing its picture.
#pragma once

#include <memory>

namespace Gfx {
class Sprite;
}

namespace Mirelo {

class ICarouselItem {
  public:
    virtual ~ICarouselItem() = default;
    virtual void SetImage(const std::shared_ptr<Gfx::Sprite>& sprite) = 0;
};

}  // namespace Mirelo
