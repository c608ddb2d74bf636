// ImageByPlatform: a UI image that may carry one sprite per platform. When an
// iOS sprite is set, the image shows the Android one, the platform this
// module runs on; otherwise it keeps the sprite given in the scene.
#pragma once

#include <memory>

#include "platform/gfx/sprite.h"
#include "platform/uikit/image.h"

namespace Mirelo {

class ImageByPlatform : public UiKit::Image {
  public:
    std::shared_ptr<Gfx::Sprite> androidSprite;
    std::shared_ptr<Gfx::Sprite> iosSprite;

    void Start() override;
};

}  // namespace Mirelo
