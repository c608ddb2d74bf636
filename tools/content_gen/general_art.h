// The shared UI sheet ("general_ui"): currency and chest pictures, white
// icons that screens tint, nine-slice buttons and panels, and the mascot
// outfits' previews and figures:
//   gem, key, energy, chest_closed, chest_open, chest_gold
//   icon_{close,back,menu,share,info,lock,location,diary,develop,switch_island,
//         reminder,checklist,arrow_left,arrow_right,camera,check}
//   button, button_outline, button_round, panel, panel_card, panel_dim,
//   progress_bar_bg, progress_bar_fill (white, nine-sliced except the round
//   button), badge_new
//   mascot_outfit_{id}, mascot_outfit_{id}_body, mascot_theme_{id}_background
#pragma once

#include "tools/content_gen/sheet_builder.h"

namespace ContentGen {

// Outfit ids 0 to kOutfitCount - 1 get mascot pictures; 0 is the outfit a
// player wears before choosing one.
inline constexpr int kOutfitCount = 3;

SheetBuilder GeneralSheet();

}  // namespace ContentGen
