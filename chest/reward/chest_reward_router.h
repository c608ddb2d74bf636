// The reward reveal of the chest scene: ChestRewardRouter with its view model
// and view. It follows an island chest and gives the chest's rewards back to
// the flow when the reveal is over (none when it was given none).
//
// This form ends the reveal as soon as its view has opened; the cards are not
// built here.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "chest/services/i_reward_item_data.h"
#include "core/island/island_preview_item_data.h"
#include "platform/rx/observable.h"
#include "ui/routing/prefab_router.h"
#include "ui/views/navigation_ui_view_model.h"
#include "ui/views/tavrin_ui_view.h"

namespace Mirelo::ChestScene {

class ChestSceneRouterContext;

class ChestRewardUIViewModel : public Tavrinex::Navigation::UIViewModel {
  public:
    void SetData(RewardItems rewards) { _rewards = std::move(rewards); }
    const RewardItems& rewards() const { return _rewards; }

  private:
    RewardItems _rewards;
};

class ChestRewardUIView : public Tavrinex::Navigation::TavrinUIView<ChestRewardUIViewModel> {};

class ChestRewardRouter
    : public Tavrinex::Navigation::PrefabRouter<ChestRewardUIView, ChestRewardUIViewModel,
                                                std::optional<RewardItems>> {
  public:
    static constexpr const char* kViewResourcePath = "ChestScene/ChestRewardUIView";

    ChestRewardRouter(IslandPreviewItemData island, RewardItems rewards,
                      std::shared_ptr<Tavrinex::Navigation::IRouterContext> context);

    std::string contextId() const override { return "Chest"; }
    std::string viewReourcePath() const override { return kViewResourcePath; }

  protected:
    std::shared_ptr<ChestRewardUIViewModel> CreateViewModel() override;
    Rx::Observable<std::optional<RewardItems>> Execute() override;
    void BeforeAttach() override;

  private:
    IslandPreviewItemData _islandData;
    RewardItems _rewardData;
};

}  // namespace Mirelo::ChestScene
