// The reward summary of the chest scene: ChestRewardResultRouter with its
// view model and view. It shows every reward of the chest as a small card
// (two columns for exactly four rewards, else three), plays the reward sound,
// moves the chest music to its ending and leaves by its back or island
// button; either releases the cards' pictures and the chest island's sprite
// sheet, and the island button also switches the content scene to the island.
// The router detaches once the view's close animation has ended.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chest/services/i_reward_item_data.h"
#include "core/container/lazy.h"
#include "platform/engine/ref.h"
#include "platform/rx/observable.h"
#include "platform/rx/reactive_property.h"
#include "platform/rx/subject.h"
#include "ui/routing/prefab_router.h"
#include "ui/views/navigation_ui_view_model.h"
#include "ui/views/tavrin_ui_view.h"

namespace Gfx {
class Sprite;
}
namespace Mirelo {
class DIContainer;
class ISceneManager;
class UserManager;
class ZtText;
class ZtTextButton;
}  // namespace Mirelo

namespace Mirelo::ChestScene {

class ChestManager;
class ChestMusicPlayer;
class ChestSceneRouterContext;
class RewardCardGrid;
class RewardCardSmall;

// ChestRewardResultRouter::LeaveReason.
enum class ChestRewardResultLeaveReason {
    OnClickBack = 0,
    OnClickIsland = 1,
};

class ChestRewardResultUIViewModel : public Tavrinex::Navigation::UIViewModel {
  public:
    explicit ChestRewardResultUIViewModel(DIContainer& container);

    void SetReward(RewardItems rewards) { _rewardsRP.SetValue(std::move(rewards)); }
    // The rewards set, or none yet: the current value first.
    Rx::Observable<std::optional<RewardItems>> RewardsProperty() const { return _rewardsRP; }
    // The rewards set; empty before.
    RewardItems Rewards() const { return _rewardsRP.Value().value_or(RewardItems{}); }
    void Leave(ChestRewardResultLeaveReason reason) { _leaveSubject.OnNext(reason); }
    Rx::Observable<ChestRewardResultLeaveReason> LeaveEvent() const { return _leaveSubject; }
    Rx::Observable<Rx::Unit> SwitchSceneToIsland();
    void ReleaseRewardData();
    // The user's current island; 0 without a user record.
    int CurrentIslandId();

    DIContainer& container() const { return _container; }

  private:
    DIContainer& _container;
    Rx::ReactiveProperty<std::optional<RewardItems>> _rewardsRP{std::nullopt};
    Rx::Subject<ChestRewardResultLeaveReason> _leaveSubject;
    Lazy<ISceneManager> _lazySceneManager;
    Lazy<ChestManager> _lazyChestManager;
    Lazy<UserManager> _lazyUserManager;
};

class ChestRewardResultUIView
    : public Tavrinex::Navigation::TavrinUIView<ChestRewardResultUIViewModel> {
  public:
    static constexpr double kButtonThrottleSeconds = 0.3;

    // Template settings.
    Engine::Ref<RewardCardGrid> rootCards;
    std::vector<Engine::Ref<RewardCardSmall>> cardViews;
    Engine::Ref<ZtText> textCongrats;
    Engine::Ref<ZtTextButton> btnBack;
    Engine::Ref<ZtTextButton> btnIsland;
    std::shared_ptr<Gfx::Sprite> imageGem;

    void SetViewModel(std::shared_ptr<ChestRewardResultUIViewModel> model) override;
    void SetData(RewardItems rewards, ChestMusicPlayer* chestMusicPlayer);
    void SetRewards(const RewardItems& rewards);
    void ReleaseData();
    Rx::Observable<int> Close(bool needAnimation) override;
    void UpdateUI() override;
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

    // `context` must be the chest scene's, after its root router has run.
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
