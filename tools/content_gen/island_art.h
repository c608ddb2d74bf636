// The island pictures: the UI and world sprites of island 1's sheet, and the
// placeholder picture that stands in for an island's screenshot until the
// player takes one.
//
// Island 1's sheet ("island_1_ui") holds, with gid = the content id:
//   building_icon_{gid}                  building icons (collection, rewards)
//   characters_icon_{gid}                inhabitant icons (tiles, diary rewards)
//   characters_avatar_{gid}              inhabitant avatars (dialogue, diary)
//   header_island_1, header_island_1_bg  the collection page's header
//   building_{gid}_level_{level}         a building's model at each level
//   building_{gid}_level_{level}_skin_{skin}   the same with a skin applied
//   inhabitant_{gid}                     an inhabitant's figure on the island
//   island_1_ground, island_1_sea        the island and the water around it
//   story_trigger, share_trigger         tap targets on the island
// World sprites (buildings, inhabitants) pivot at their bottom centre.
#pragma once

#include "tools/content_gen/content_generator.h"
#include "tools/content_gen/sheet_builder.h"

namespace ContentGen {

SheetBuilder IslandOneSheet();
// A sheet of one sprite, both named "placeholder_island_{islandId}".
SheetBuilder PlaceholderSheet(int islandId);

}  // namespace ContentGen
