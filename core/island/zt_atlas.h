// ZtAtlas: a sprite sheet looked up by sprite name. Island UI sheets come as
// a list of sprites (the sheet's sprites in index order); a packed sheet can
// stand behind the list as a second source. The sprites are shared: a sprite
// handed out stays drawable as long as someone holds it.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/gfx/fwd.h"

namespace Mirelo {

class ZtAtlas {
  public:
    explicit ZtAtlas(std::vector<std::shared_ptr<Gfx::Sprite>> spriteList);
    explicit ZtAtlas(std::shared_ptr<Gfx::SpriteSheet> spriteAtlas);

    // The first sprite of spriteList with exactly this name (case-sensitive),
    // else the packed sheet's sprite of that name, else null.
    std::shared_ptr<Gfx::Sprite> GetSprite(std::string_view name) const;

    std::vector<std::shared_ptr<Gfx::Sprite>> spriteList;
    std::shared_ptr<Gfx::SpriteSheet> spriteAtlas;
};

}  // namespace Mirelo
