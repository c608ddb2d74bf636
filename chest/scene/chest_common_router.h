// ChestCommonRouter: the root router of the chest scene, over the backdrop
// found in the loaded "Chest" scene. Activating it loads the scene, fades the
// backdrop in and opens the key screen; it then chains the screens:
//
//   key screen --open--> island select --> reveal --> summary
//                   \--> gem chest (no island with rewards left) --> summary
//
// Its result says why the scene ended: a backdrop tap on the key screen, the
// summary left, or a failed opening. The backdrop fades out before the result
// passes on; the scene unloads once the last chest router has detached.
//
// The five routing operations are public: the home tutorial calls some of
// them itself. Routers live in shared pointers; main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chest/gem/chest_gem_router.h"
#include "chest/key/chest_router.h"
#include "chest/reward/chest_reward_result_router.h"
#include "chest/reward/chest_reward_router.h"
#include "chest/scene/chest_common_ui_view.h"
#include "chest/scene/chest_common_ui_view_model.h"
#include "chest/select/chest_select_router.h"
#include "ui/routing/find_object_router.h"

namespace Mirelo::ChestScene {

class ChestSceneRouterContext;

class ChestCommonRouter
    : public Tavrinex::Navigation::FindObjectRouter<ChestCommonUIView, ChestCommonUIViewModel,
                                                    ChestCommonLeaveReason> {
  public:
    using LeaveReason = ChestCommonLeaveReason;

    // `context` must be a ChestSceneRouterContext (std::invalid_argument).
    ChestCommonRouter(bool shouldSyncChestStatue,
                      std::shared_ptr<Tavrinex::Navigation::IRouterContext> context);

    std::string contextId() const override { return "Chest"; }

    // Fades the backdrop out, then ends the scene with `reason`.
    void Dismiss(LeaveReason reason);

    Rx::Observable<ChestRouter::LeaveReason> ToChest(bool shouldSyncChestStatue);
    Rx::Observable<ChestSelectRouter::SelectResult> ToChestSelect(
        std::vector<IslandPreviewItemData> islands);
    Rx::Observable<std::optional<RewardItems>> ToChestGem();
    Rx::Observable<std::optional<RewardItems>> ToChestReward(IslandPreviewItemData island,
                                                             RewardItems rewards);
    Rx::Observable<ChestRewardResultRouter::LeaveReason> ToChestRewardResult(RewardItems rewards);

  protected:
    std::shared_ptr<ChestCommonUIViewModel> CreateViewModel() override;
    Rx::Observable<LeaveReason> Execute() override;
    void BeforeAttach() override;

  private:
    std::weak_ptr<ChestCommonRouter> Weak();

    bool _shouldSyncChestStatue;
    std::shared_ptr<ChestSceneRouterContext> _chestContext;
};

}  // namespace Mirelo::ChestScene
