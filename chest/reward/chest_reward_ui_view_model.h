// ChestRewardUIViewModel: the reveal's cards in order. Once the chest is open
// (Opened), each NextCard hands out the next reward on RewardWillPresent and
// counts the cards still to come; the NextCard after the last card (or the
// first one for no rewards) gives the whole list on AllRewardsDidPresent.
#pragma once

#include <memory>

#include "chest/services/i_reward_item_data.h"
#include "core/container/lazy.h"
#include "platform/rx/observable.h"
#include "platform/rx/reactive_property.h"
#include "platform/rx/subject.h"
#include "ui/views/navigation_ui_view_model.h"

namespace Mirelo {
class DIContainer;
class UserManager;
}  // namespace Mirelo

namespace Mirelo::ChestScene {

class ChestRewardUIViewModel : public Tavrinex::Navigation::UIViewModel {
  public:
    enum class ViewState { Unopened = 0, Opening = 1, Opened = 2 };

    explicit ChestRewardUIViewModel(DIContainer& container);

    ViewState viewState = ViewState::Unopened;

    // The rewards in reveal order; no card shown yet.
    void SetRewards(RewardItems rewards);
    void NextCard();
    void LaunchDissmissEvent(const RewardItems& rewards);

    Rx::Observable<std::shared_ptr<IRewardItemData>> RewardWillPresent() const {
        return _rewardWillPresentSubject;
    }
    Rx::Observable<RewardItems> AllRewardsDidPresent() const {
        return _allRewardsDidPresentSubject;
    }
    Rx::Observable<RewardItems> DismissEvent() const { return _dismissSubject; }
    // Cards still to come after the one shown: the current count first.
    Rx::ReadOnlyReactiveProperty<int> rewardsLeft() const { return _rewardsLeft.AsReadOnly(); }

    const RewardItems& rewards() const { return _rewards; }
    int presentingIndex() const { return _presentingIndex; }
    // The user's current island; 0 without a user record.
    int CurrentIslandId();

    DIContainer& container() const { return _container; }

  private:
    DIContainer& _container;
    RewardItems _rewards;
    int _presentingIndex = -1;
    Rx::ReactiveProperty<int> _rewardsLeft{0};
    Rx::Subject<std::shared_ptr<IRewardItemData>> _rewardWillPresentSubject;
    Rx::Subject<RewardItems> _allRewardsDidPresentSubject;
    Rx::Subject<RewardItems> _dismissSubject;
    Lazy<UserManager> _lazyUserManager;
};

}  // namespace Mirelo::ChestScene
