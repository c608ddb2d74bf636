/*
 * Runs one reward reveal from start to result. BeforeAttach fills the view and listens for the end
 * of the cards, Execute opens the view and returns a stream that waits, and Dismiss closes the
 * view before it sends the rewards into that stream.
 */
#include "chest/reward/chest_reward_router.h"

#include "chest/scene/chest_router_context_of.h"
#include "platform/engine/transform.h"
#include "platform/rx/scheduler.h"

namespace Mirelo::ChestScene {

ChestRewardRouter::ChestRewardRouter(IslandPreviewItemData island, RewardItems rewards,
                                     std::shared_ptr<Tavrinex::Navigation::IRouterContext> context)
    : PrefabRouter(context),
      _islandData(std::move(island)),
      _rewardData(std::move(rewards)),
      _chestContext(ChestContextOf(context)) {
    // CreateViewModel reads _chestContext, so the model must not be asked for before the members
    // above are set.
    GetViewModel();
}

std::shared_ptr<ChestRewardUIViewModel> ChestRewardRouter::CreateViewModel() {
    return std::make_shared<ChestRewardUIViewModel>(_chestContext->container());
}

void ChestRewardRouter::BeforeAttach() {
    if (ChestRewardUIView* view = GetView().Get())
        view->SetData(_islandData, _rewardData, _chestContext->chestMusicPlayer());
    // Held weakly because the subscription is stored in this router: a strong pointer would keep
    // the router alive through its own member.
    std::weak_ptr<ChestRewardRouter> weak =
        std::static_pointer_cast<ChestRewardRouter>(shared_from_this());
    compositeDisposable().Add(
        GetViewModel()->AllRewardsDidPresent().ObserveOnMainThread().Subscribe(
            [weak](const RewardItems& rewards) {
                if (auto self = weak.lock()) self->Dismiss(rewards);
            }));
}

Rx::Observable<std::optional<RewardItems>> ChestRewardRouter::Execute() {
    if (ChestRewardUIView* view = GetView().Get()) {
        view->transform().SetLocalPosition({0, 0, 0});
        view->transform().SetLocalScale({1, 1, 1});
        compositeDisposable().Add(view->Open(true).Subscribe());
    }
    // Take(1) ends the flow after one result. An empty list still gives a filled optional.
    return GetViewModel()->DismissEvent().Take(1).Select(
        [](const RewardItems& rewards) { return std::optional<RewardItems>(rewards); });
}

void ChestRewardRouter::Dismiss(const RewardItems& rewards) {
    std::shared_ptr<ChestRewardUIViewModel> model = GetViewModel();
    // Without a view, Rx::Return(0) stands in for the close, so the result still arrives.
    Rx::Observable<int> closed = _view.Get() ? _view.Get()->Close(false) : Rx::Return(0);
    compositeDisposable().Add(closed.ObserveOnMainThread().Take(1).Subscribe(
        [model, rewards](int) { model->LaunchDissmissEvent(rewards); }));
}

}  // namespace Mirelo::ChestScene
