#include "chest/reward/chest_reward_result_router.h"

#include "chest/music/chest_music_player.h"
#include "chest/scene/chest_router_context_of.h"
#include "platform/engine/transform.h"
#include "platform/rx/add_to.h"
#include "platform/rx/scheduler.h"
#include "ui/buttons/zt_button.h"
#include "ui/text/zt_text_button.h"

namespace Mirelo::ChestScene {

void ChestRewardResultUIView::SetData(RewardItems rewards, ChestMusicPlayer* chestMusicPlayer) {
    if (viewModel) viewModel->SetReward(std::move(rewards));
    _chestMusicPlayer = chestMusicPlayer;
    if (!chestMusicPlayer) return;
    chestMusicPlayer->SetPurposeOpenUIType(
        ChestMusicPlayer::ChestOpenUIType::ChestRwardResultUIView);
    chestMusicPlayer->TriggerMoveToEnding();
}

void ChestRewardResultUIView::Start() {
    Engine::Ref<ChestRewardResultUIView> self(*this);
    auto wire = [this, self](ZtTextButton* button, ChestRewardResultLeaveReason reason) {
        if (!button) return;
        Rx::AddTo(button->ButtonDidClick()
                      .ThrottleFirst(ZtButtonBase::kButtonThrottleInSeconds,
                                     Rx::Scheduler::MainThreadIgnoreTimeScale())
                      .ObserveOnMainThread()
                      .Subscribe([self, reason](Rx::Unit) {
                          if (self && self->viewModel) self->viewModel->Leave(reason);
                      }),
                  *this);
    };
    wire(btnBack.Get(), ChestRewardResultLeaveReason::OnClickBack);
    wire(btnIsland.Get(), ChestRewardResultLeaveReason::OnClickIsland);
}

ChestRewardResultRouter::ChestRewardResultRouter(
    RewardItems rewards, std::shared_ptr<Tavrinex::Navigation::IRouterContext> context)
    : PrefabRouter(context), _rewards(std::move(rewards)), _chestContext(ChestContextOf(context)) {
    GetViewModel();
}

std::shared_ptr<ChestRewardResultUIViewModel> ChestRewardResultRouter::CreateViewModel() {
    return std::make_shared<ChestRewardResultUIViewModel>();
}

void ChestRewardResultRouter::BeforeAttach() {
    if (ChestRewardResultUIView* view = GetView().Get())
        view->SetData(_rewards, _chestContext->chestMusicPlayer());
}

Rx::Observable<ChestRewardResultLeaveReason> ChestRewardResultRouter::Execute() {
    if (ChestRewardResultUIView* view = GetView().Get()) {
        view->transform().SetLocalPosition({0, 0, 0});
        view->transform().SetLocalScale({1, 1, 1});
        compositeDisposable().Add(view->Open(true).Subscribe());
    }
    return GetViewModel()->LeaveEvent().Take(1);
}

Rx::Observable<Rx::Unit> ChestRewardResultRouter::DelayedDetachEvent() {
    Engine::Ref<ChestRewardResultUIView> view = _view;
    return Rx::Return(Rx::Unit{})
        .ObserveOnMainThread()
        .SelectMany([view](Rx::Unit) {
            if (ChestRewardResultUIView* v = view.Get()) return v->Close(true).AsUnitObservable();
            return Rx::Return(Rx::Unit{});
        })
        .Take(1);
}

}  // namespace Mirelo::ChestScene
