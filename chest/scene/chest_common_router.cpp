/*
 * Chains the chest screens: each view model event routes to a child router, and the child's result
 * goes back into the view model or ends the scene through Dismiss. BeforeAttach wires those
 * events; Execute shows the backdrop, opens the key screen and returns the model's dismiss event
 * as the router's own result. Subscriptions sit in the router's disposable bag and hold it weakly,
 * so a callback that outlives the router does nothing. The child routers all share
 * `_chestContext`.
 */
#include "chest/scene/chest_common_router.h"

#include "chest/scene/chest_router_context_of.h"
#include "chest/scene/chest_scene_router_context.h"

namespace Mirelo::ChestScene {

ChestCommonRouter::ChestCommonRouter(bool shouldSyncChestStatue,
                                     std::shared_ptr<Tavrinex::Navigation::IRouterContext> context)
    : FindObjectRouter(context),
      _shouldSyncChestStatue(shouldSyncChestStatue),
      _chestContext(ChestContextOf(context)) {
    // CreateViewModel reads `_chestContext`, so the view model cannot be asked for until that
    // member is set; the base class constructor would be too early.
    GetViewModel();
}

std::shared_ptr<ChestCommonUIViewModel> ChestCommonRouter::CreateViewModel() {
    return std::make_shared<ChestCommonUIViewModel>(_chestContext->container());
}

// Needs a shared pointer that already owns the router: shared_from_this throws std::bad_weak_ptr
// otherwise, which rules out calling this from the constructor.
std::weak_ptr<ChestCommonRouter> ChestCommonRouter::Weak() {
    return std::static_pointer_cast<ChestCommonRouter>(shared_from_this());
}

Rx::Observable<ChestCommonLeaveReason> ChestCommonRouter::Execute() {
    std::shared_ptr<ChestCommonUIViewModel> model = GetViewModel();
    ChestCommonUIView* view = GetView().Get();
    // Published before routing to the key screen, whose router gets the same context. It may be
    // null; then the fade is skipped and the flow goes on.
    _chestContext->chestSceneCommon = view;
    if (view) compositeDisposable().Add(view->Open(true).Subscribe());
    std::weak_ptr<ChestCommonRouter> weak = Weak();
    compositeDisposable().Add(
        ToChest(_shouldSyncChestStatue)
            .ObserveOnMainThread()
            .Subscribe([weak](ChestRouter::LeaveReason reason) {
                auto self = weak.lock();
                if (!self) return;
                switch (reason) {
                    case ChestRouter::LeaveReason::OnClickDim:
                        self->Dismiss(LeaveReason::OnClickDim);
                        break;
                    case ChestRouter::LeaveReason::OnClickOpenChest:
                        // The answer does not come back here but as one of the events wired in
                        // BeforeAttach: island select, gem chest or a failed request.
                        self->GetViewModel()->RequestAvailableChestIslandPreviewData();
                        break;
                    // The key screen has closed, yet the scene stays up and no result is given.
                    case ChestRouter::LeaveReason::LeaveAndDoNothing:
                        break;
                }
            }));
    return model->DismissEvent().Take(1);
}

void ChestCommonRouter::BeforeAttach() {
    FindObjectRouter::BeforeAttach();
    std::shared_ptr<ChestCommonUIViewModel> model = GetViewModel();
    std::weak_ptr<ChestCommonRouter> weak = Weak();
    Rx::CompositeDisposable& bag = compositeDisposable();
    bag.Add(model->toChestSelectEvent().ObserveOnMainThread().Subscribe(
        [weak](const std::vector<IslandPreviewItemData>& islands) {
            auto self = weak.lock();
            if (!self) return;
            self->compositeDisposable().Add(
                self->ToChestSelect(islands).ObserveOnMainThread().Subscribe(
                    [weak](const ChestSelectRouter::SelectResult& result) {
                        auto router = weak.lock();
                        // `DoNothing` is tested before `Rewards`: such a result may carry no
                        // rewards, and would otherwise be taken for a failed opening and end the
                        // scene with Error.
                        if (!router || result.DoNothing) return;
                        if (result.Rewards)
                            router->GetViewModel()->OnChestSelect(result.SelectIndex,
                                                                  *result.Rewards);
                        else
                            router->Dismiss(LeaveReason::Error);
                    }));
        }));
    // Shared by the gem chest and the reveal, which both give optional rewards: a value moves on
    // through OnChestOpen, an empty one means failure and ends the scene.
    auto openOrFail = [weak](const std::optional<RewardItems>& rewards) {
        auto router = weak.lock();
        if (!router) return;
        if (rewards)
            router->GetViewModel()->OnChestOpen(*rewards);
        else
            router->Dismiss(LeaveReason::Error);
    };
    bag.Add(model->toChestGemEvent().ObserveOnMainThread().Subscribe([weak, openOrFail](Rx::Unit) {
        auto self = weak.lock();
        if (!self) return;
        self->compositeDisposable().Add(
            self->ToChestGem().ObserveOnMainThread().Subscribe(openOrFail));
    }));
    bag.Add(model->toChestRewardEvent().ObserveOnMainThread().Subscribe(
        [weak, openOrFail](const ChestCommonUIViewModel::RewardPair& pair) {
            auto self = weak.lock();
            if (!self) return;
            self->compositeDisposable().Add(self->ToChestReward(pair.first, pair.second)
                                                .ObserveOnMainThread()
                                                .Subscribe(openOrFail));
        }));
    bag.Add(model->toChestRewardResultEvent().ObserveOnMainThread().Subscribe(
        [weak](const RewardItems& rewards) {
            auto self = weak.lock();
            if (!self) return;
            self->compositeDisposable().Add(
                self->ToChestRewardResult(rewards).ObserveOnMainThread().Subscribe(
                    [weak](ChestRewardResultRouter::LeaveReason) {
                        // Whatever reason the summary gives, the scene ends the same way.
                        if (auto router = weak.lock())
                            router->Dismiss(LeaveReason::OnRewardResultEnd);
                    }));
        }));
    // Previews that cannot be made leave nothing to offer.
    bag.Add(model->RequestFailedEvent().ObserveOnMainThread().Subscribe([weak](Rx::Unit) {
        if (auto self = weak.lock()) self->Dismiss(LeaveReason::Error);
    }));
}

// The reason is launched only when the backdrop's close gives its first value, or at once when
// there is no view to fade. The callback holds the model strongly, so the event can still go out
// if nothing else keeps the model by then.
void ChestCommonRouter::Dismiss(LeaveReason reason) {
    std::shared_ptr<ChestCommonUIViewModel> model = GetViewModel();
    ChestCommonUIView* view = _view.Get();
    if (!view) {
        model->LaunchDismissEvent(reason);
        return;
    }
    compositeDisposable().Add(view->Close(true).ObserveOnMainThread().Take(1).Subscribe(
        [model, reason](int) { model->LaunchDismissEvent(reason); }));
}

// Like the four routing calls below, this makes a new child router for each call and returns that
// child's result stream; it changes no state of its own, so callers decide what the result leads
// to.
Rx::Observable<ChestRouter::LeaveReason> ChestCommonRouter::ToChest(bool shouldSyncChestStatue) {
    return RouteTo(std::make_shared<ChestRouter>(shouldSyncChestStatue, _chestContext));
}

Rx::Observable<ChestSelectRouter::SelectResult> ChestCommonRouter::ToChestSelect(
    std::vector<IslandPreviewItemData> islands) {
    return RouteTo(std::make_shared<ChestSelectRouter>(std::move(islands), _chestContext));
}

Rx::Observable<std::optional<RewardItems>> ChestCommonRouter::ToChestGem() {
    return RouteTo(std::make_shared<ChestGemRouter>(_chestContext));
}

Rx::Observable<std::optional<RewardItems>> ChestCommonRouter::ToChestReward(
    IslandPreviewItemData island, RewardItems rewards) {
    return RouteTo(
        std::make_shared<ChestRewardRouter>(std::move(island), std::move(rewards), _chestContext));
}

Rx::Observable<ChestRewardResultRouter::LeaveReason> ChestCommonRouter::ToChestRewardResult(
    RewardItems rewards) {
    return RouteTo(std::make_shared<ChestRewardResultRouter>(std::move(rewards), _chestContext));
}

}  // namespace Mirelo::ChestScene
