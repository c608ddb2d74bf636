/*
 * Swaps in one of two sprites before the base image starts.
 */
#include "ui/screen/image_by_platform.h"

namespace Mirelo {

void ImageByPlatform::Start() {
    if (iosSprite) SetSprite(androidSprite);
    UiKit::Image::Start();
}

}  // namespace Mirelo
