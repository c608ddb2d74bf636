// ChestRewardRouter: the router of the reward reveal. It follows an island
// chest and gives the chest's rewards back to the flow once the user has gone
// through every card and the screen has closed (at once, without animation).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "chest/reward/chest_reward_ui_view.h"
#include "chest/reward/chest_reward_ui_view_model.h"
#include "chest/services/i_reward_item_data.h"
#include "core/island/island_preview_item_data.h"
#include "platform/rx/observable.h"
#include "ui/routing/prefab_router.h"

namespace Mirelo::ChestScene {

class ChestSceneRouterContext;

class ChestRewardRouter
    : public Tavrinex::Navigation::PrefabRouter<ChestRewardUIView, ChestRewardUIViewModel,
                                                std::optional<RewardItems>> {
  public:
    static constexpr const char* kViewResourcePath = "ChestScene/ChestRewardUIView";

    // `context` must be the chest scene's, after its root router has run.
    ChestRewardRouter(IslandPreviewItemData island, RewardItems rewards,
                      std::shared_ptr<Tavrinex::Navigation::IRouterContext> context);

    std::string contextId() const override { return "Chest"; }
    std::string viewReourcePath() const override { return kViewResourcePath; }

    // Closes the view, then gives `rewards`.
    void Dismiss(const RewardItems& rewards);

  protected:
    std::shared_ptr<ChestRewardUIViewModel> CreateViewModel() override;
    Rx::Observable<std::optional<RewardItems>> Execute() override;
    void BeforeAttach() override;

  private:
    IslandPreviewItemData _islandData;
    RewardItems _rewardData;
    std::shared_ptr<ChestSceneRouterContext> _chestContext;
};

}  // namespace Mirelo::ChestScene
