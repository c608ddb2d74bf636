/*
 * Searches two sources by name, the sprite list and then the packed sheet; a constructor fills one
 * and leaves the other empty.
 */
#include "core/island/zt_atlas.h"

#include <utility>

#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite_sheet.h"

namespace Mirelo {

ZtAtlas::ZtAtlas(std::vector<std::shared_ptr<Gfx::Sprite>> spriteList)
    : spriteList(std::move(spriteList)) {}

ZtAtlas::ZtAtlas(std::shared_ptr<Gfx::SpriteSheet> spriteAtlas)
    : spriteAtlas(std::move(spriteAtlas)) {}

std::shared_ptr<Gfx::Sprite> ZtAtlas::GetSprite(std::string_view name) const {
    // Null entries are skipped, and a match here hides the sheet's sprite of the same name.
    for (const auto& sprite : spriteList)
        if (sprite && sprite->name() == name) return sprite;
    if (spriteAtlas) return spriteAtlas->Find(name);
    return nullptr;
}

}  // namespace Mirelo
