// IslandAtlasPrefixs: the names of the sprites of an island's UI sheet, each
// followed by the building's or inhabitant's id ("building_icon_12").
#pragma once

#include <string_view>

namespace Mirelo {

struct IslandAtlasPrefixs {
    static constexpr std::string_view BUILDING_ICON_PREFIX = "building_icon_";
    static constexpr std::string_view CHARACTER_ICON_PREFIX = "characters_icon_";
    static constexpr std::string_view CHARACTER_AVATAR_PREFIX = "characters_avatar_";
};

}  // namespace Mirelo
