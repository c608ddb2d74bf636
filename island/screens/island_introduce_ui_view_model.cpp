/*
 * Answers each question from the container's managers at the moment of the call and keeps no copy,
 * so the answers follow the current user record and island.
 */
#include "island/screens/island_introduce_ui_view_model.h"

#include "core/container/di_container.h"
#include "core/user/user_manager.h"
#include "foundation/save_system/user_save_data.h"

namespace Mirelo::IslandScene {

IslandManager::IslandRef IslandIntroduceUIViewModel::Island() {
    return container().GetObject<IslandManager>()->CurrentIsland().Value();
}

bool IslandIntroduceUIViewModel::IsIslandSeen(int islandId) {
    const auto record = container().GetObject<UserManager>()->UserStatus().Value();
    // With no user record the island counts as unseen, so Show would run the introduction.
    return record && record->IsIslandSeen(islandId);
}

Rx::Observable<Rx::Unit> IslandIntroduceUIViewModel::MarkIslandAsSeen(int islandId) {
    return container().GetObject<UserManager>()->MarkIslandAsSeen(islandId);
}

bool IslandIntroduceUIViewModel::CanScoreApp() {
    const auto record = container().GetObject<UserManager>()->UserStatus().Value();
    // One or three unlocked islands give false, as does a missing record.
    return record && record->unlockedIslandIds.size() == 2;
}

}  // namespace Mirelo::IslandScene
