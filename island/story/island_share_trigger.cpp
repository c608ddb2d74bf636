/*
 * Shows or hides the share target by switching its whole object.
 */
#include "island/story/island_share_trigger.h"

#include "platform/engine/game_object.h"

namespace Mirelo::IslandScene {

void IslandShareTrigger::SetTriggerEnable(bool enable) { gameObject().SetActive(enable); }

}  // namespace Mirelo::IslandScene
