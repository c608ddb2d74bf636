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

// The names of the sprites of an island's UI sheet; each is followed by the
// building's or inhabitant's id ("building_icon_12").
struct IslandAtlasPrefixs {
    static constexpr std::string_view BUILDING_ICON_PREFIX = "building_icon_";
    static constexpr std::string_view CHARACTER_ICON_PREFIX = "characters_icon_";
    static constexpr std::string_view CHARACTER_AVATAR_PREFIX = "characters_avatar_";
};

// How many components a building shows at a level.
struct LevelConst {
    // 4, 8 and 12 for levels 0, 1 and 2; 0 for any other level.
    static constexpr int GetLevelMaxComponentCount(int level) {
        switch (level) {
            case 0:
                return 4;
            case 1:
                return 8;
            case 2:
                return 12;
            default:
                return 0;
        }
    }
};

}  // namespace Mirelo
