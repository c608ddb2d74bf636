// The reward summary of the chest scene: ChestRewardResultRouter with its
// view model and view. It shows after the reveal or the gem chest, moves the
// chest music to its ending, and leaves by its back or island button; the
// router detaches once the view's close animation has ended.
//
// This form has the two buttons only; the cards are not built here.
#pragma once

#include <memory>
#include <string>

#include "chest/services/i_reward_item_data.h"
#include "platform/engine/ref.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"
#include "ui/routing/prefab_router.h"
#include "ui/views/navigation_ui_view_model.h"
#include "ui/views/tavrin_ui_view.h"

namespace Mirelo {
class ZtTextButton;
}

namespace Mirelo::ChestScene {

class ChestMusicPlayer;
class ChestSceneRouterContext;

// ChestRewardResultRouter::LeaveReason.
enum class ChestRewardResultLeaveReason {
    OnClickBack = 0,
    OnClickIsland = 1,
};

class ChestRewardResultUIViewModel : public Tavrinex::Navigation::UIViewModel {
  public:
    void SetReward(RewardItems rewards) { _rewards = std::move(rewards); }
    const RewardItems& Rewards() const { return _rewards; }
    void Leave(ChestRewardResultLeaveReason reason) { _leaveSubject.OnNext(reason); }
    Rx::Observable<ChestRewardResultLeaveReason> LeaveEvent() const { return _leaveSubject; }

  private:
    RewardItems _rewards;
    Rx::Subject<ChestRewardResultLeaveReason> _leaveSubject;
};

class ChestRewardResultUIView
    : public Tavrinex::Navigation::TavrinUIView<ChestRewardResultUIViewModel> {
  public:
    Engine::Ref<ZtTextButton> btnBack;
    Engine::Ref<ZtTextButton> btnIsland;

    void SetData(RewardItems rewards, ChestMusicPlayer* chestMusicPlayer);
    void Start() override;

  private:
    Engine::Ref<ChestMusicPlayer> _chestMusicPlayer;
};

class ChestRewardResultRouter
    : public Tavrinex::Navigation::PrefabRouter<
          ChestRewardResultUIView, ChestRewardResultUIViewModel, ChestRewardResultLeaveReason> {
  public:
    using LeaveReason = ChestRewardResultLeaveReason;

    static constexpr const char* kViewResourcePath = "ChestScene/ChestRewardResultUIView";

    ChestRewardResultRouter(RewardItems rewards,
                            std::shared_ptr<Tavrinex::Navigation::IRouterContext> context);

    std::string contextId() const override { return "Chest"; }
    std::string viewReourcePath() const override { return kViewResourcePath; }

  protected:
    std::shared_ptr<ChestRewardResultUIViewModel> CreateViewModel() override;
    Rx::Observable<LeaveReason> Execute() override;
    Rx::Observable<Rx::Unit> DelayedDetachEvent() override;
    void BeforeAttach() override;

  private:
    RewardItems _rewards;
    std::shared_ptr<ChestSceneRouterContext> _chestContext;
};

}  // namespace Mirelo::ChestScene
