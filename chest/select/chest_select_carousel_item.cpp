/*
 * Shows either the picture or its placeholder, depending on whether a sprite is given; each of the
 * two images may be absent.
 */
#include "chest/select/chest_select_carousel_item.h"

#include "platform/engine/game_object.h"
#include "platform/gfx/sprite.h"
#include "platform/uikit/image.h"

namespace Mirelo::ChestScene {

void ChestSelectCarouselItem::SetImage(const std::shared_ptr<Gfx::Sprite>& sprite) {
    if (UiKit::Image* holder = placeHolder.Get()) holder->gameObject().SetActive(!sprite);
    UiKit::Image* picture = image.Get();
    if (!picture) return;
    picture->gameObject().SetActive(sprite != nullptr);
    // With a null sprite the hidden image keeps its previous one.
    if (sprite) picture->SetSprite(sprite);
}

}  // namespace Mirelo::ChestScene
