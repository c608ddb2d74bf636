/*
 * Walks an index through the reward list and reports each step on a stream. SetRewards puts the
 * index before the first card, NextCard moves it once viewState is Opened, and LaunchDissmissEvent
 * is a separate last signal, sent by the router after the view has closed.
 */
#include "chest/reward/chest_reward_ui_view_model.h"

#include <exception>

#include "core/user/user_manager.h"
#include "platform/engine/log.h"

namespace Mirelo::ChestScene {

ChestRewardUIViewModel::ChestRewardUIViewModel(DIContainer& container)
    : _container(container), _lazyUserManager(container) {}

void ChestRewardUIViewModel::SetRewards(RewardItems rewards) {
    _rewards = std::move(rewards);
    _presentingIndex = -1;
}

// For three rewards the calls give cards 0, 1 and 2 with 2, 1 and 0 left, and the fourth gives the
// list. The index then stays put, so further calls give the list again.
void ChestRewardUIViewModel::NextCard() {
    if (viewState != ViewState::Opened) return;
    // Signed on purpose: for an empty list length - 1 is -1, equal to the starting index, so the
    // first call ends the reveal.
    const int length = static_cast<int>(_rewards.size());
    if (_presentingIndex < length - 1) {
        ++_presentingIndex;
        _rewardWillPresentSubject.OnNext(_rewards[static_cast<size_t>(_presentingIndex)]);
        _rewardsLeft.SetValue(length - 1 - _presentingIndex);
    } else if (_presentingIndex == length - 1) {
        _allRewardsDidPresentSubject.OnNext(_rewards);
    }
}

void ChestRewardUIViewModel::LaunchDissmissEvent(const RewardItems& rewards) {
    _dismissSubject.OnNext(rewards);
}

int ChestRewardUIViewModel::CurrentIslandId() {
    try {
        UserManager* users = _lazyUserManager.Value();
        // A missing manager, a missing user status and an exception all lead to 0.
        if (users && users->UserStatus().Value()) return users->CurrentIslandId();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(),
                               "[ChestRewardUIViewModel] no current island");
    }
    return 0;
}

}  // namespace Mirelo::ChestScene
