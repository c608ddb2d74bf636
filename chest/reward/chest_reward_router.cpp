#include "chest/reward/chest_reward_router.h"

#include "chest/scene/chest_router_context_of.h"
#include "platform/engine/transform.h"

namespace Mirelo::ChestScene {

ChestRewardRouter::ChestRewardRouter(IslandPreviewItemData island, RewardItems rewards,
                                     std::shared_ptr<Tavrinex::Navigation::IRouterContext> context)
    : PrefabRouter(context), _islandData(std::move(island)), _rewardData(std::move(rewards)) {
    ChestContextOf(context);
    GetViewModel();
}

std::shared_ptr<ChestRewardUIViewModel> ChestRewardRouter::CreateViewModel() {
    return std::make_shared<ChestRewardUIViewModel>();
}

void ChestRewardRouter::BeforeAttach() {
    GetViewModel()->SetData(_rewardData);
}

Rx::Observable<std::optional<RewardItems>> ChestRewardRouter::Execute() {
    if (ChestRewardUIView* view = GetView().Get()) {
        view->transform().SetLocalPosition({0, 0, 0});
        view->Open(false).Subscribe();
    }
    const RewardItems& rewards = GetViewModel()->rewards();
    std::optional<RewardItems> result;
    if (!rewards.empty()) result = rewards;
    return Rx::Return(result).ObserveOnMainThread();
}

}  // namespace Mirelo::ChestScene
