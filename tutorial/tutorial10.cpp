/*
 * Plays a gem reward on the island screen and settles it with the server, in two phases handed out
 * as callables. The first shows the dialog pages and leaves host touches locked. The second wraps
 * ClaimReward, which does the work and may throw, and undoes the screen changes before passing an
 * error on. The view may go away during a wait, so it is fetched again and checked before use.
 * _gemsShown tells the cleanup whether a fade-out is still owed.
 */
#include "tutorial/tutorial10.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "core/sync/sync_manager.h"
#include "core/user/user_manager.h"
#include "foundation/events/analytics_event_extension.h"
#include "foundation/events/event_store.h"
#include "host_link/api/api_provider.h"
#include "host_link/api/endpoints.h"
#include "island/screens/island_ui_view.h"
#include "platform/engine/log.h"
#include "tutorial/scripts/script_steps.h"
#include "tutorial/tools/tool_box.h"
#include "ui/text/localization_manager.h"
#include "ui/theme/color_util.h"
#include "ui/theme/colors.h"
#include "ui/widgets/user_gem_amount.h"
#include "ui/widgets/widget_text.h"

namespace Mirelo::Tutorial {

namespace {

constexpr const char* kPrefix = "[Tutorial_10] ";

int32_t PackedColor(const char* type, const char* option) {
    return ColorUtil::ColorToHex(Widgets::ToColor(Colors::GetGeneralColor(type, option)));
}

// Outside the coroutines: GCC 12 cannot take braced initialisers there.
void LogReward(int amount, Events::EventStore* store) {
    Events::AnalyticsEventExtension::Log(
        "reward_get", {{"reward_name", "gem"}, {"source", "tutorial"}, {"amount", amount}}, store);
}

}  // namespace

Tutorial10::Tutorial10(IslandScene::IslandUIView* islandUIView, DIContainer* container)
    : TutorialScript(typeid(Tutorial10), kName),
      _LocalizationManager(ScriptSteps::From<LocalizationManager>(container)),
      _apiProvider(ScriptSteps::From<Utility::APIProvider>(container)),
      _bridgeHolder(ScriptSteps::From<Bridge::BridgeHolder>(container)),
      _SyncManager(ScriptSteps::From<SyncManager>(container)),
      _eventStore(ScriptSteps::From<Events::EventStore>(container)),
      _UserManager(ScriptSteps::From<UserManager>(container)),
      _islandUIView(islandUIView) {}

// The callables capture a bare this, so the script must be alive when a phase starts; from then on
// the phase holds its own shared pointer.
std::vector<TutorialScript::Phase> Tutorial10::GetAllPhases() {
    return {
        [this] { return PresentIslandOnboardingDialog(); },
        [this] { return MarkAchievementGoalAsCompletedAndClaimReward(); },
    };
}

std::vector<Tools::Page> Tutorial10::Pages(LocalizationManager& localization) {
    // One number builds the page id and both text keys: 4 gives "island_onboarding_4",
    // "onboarding_island_dialog_4_title" and "onboarding_island_dialog_4_content".
    auto page = [&localization](int n) {
        const std::string id = std::to_string(n);
        return Tools::Page("island_onboarding_" + id,
                           localization.GetLocalizedString("onboarding_island_dialog_" + id + "_title"),
                           localization.GetLocalizedString("onboarding_island_dialog_" + id + "_content"));
    };
    std::vector<Tools::Page> pages{page(4), page(5)};
    pages[1].btnFirst = Tools::Page::Button(localization.GetLocalizedString("common_btn_claim"),
                                            "ic_diamond_s_solid",
                                            Tools::Page::Button::ImagePosition::Right,
                                            PackedColor("yellow", "600"),
                                            PackedColor("black_alpha", "400"));
    return pages;
}

void Tutorial10::ToggleShareButton(bool enabled) {
    if (IslandScene::IslandUIView* view = _islandUIView.Get()) view->ToggleShareButton(enabled);
}

void Tutorial10::FadeGems(bool in) {
    IslandScene::IslandUIView* view = _islandUIView.Get();
    UserGemAmount* gems = view ? view->userGemAmount.Get() : nullptr;
    // Set before the counter is looked up, so the flag follows the last request even when the view
    // or counter is gone.
    _gemsShown = in;
    if (!gems) return;
    if (in)
        gems->FadeIn();
    else
        gems->FadeOut();
}

Async::Task<> Tutorial10::PresentIslandOnboardingDialog() {
    // Keeps the script alive in the coroutine frame across the wait. Locking the weak pointer
    // gives null instead of throwing when no shared pointer owns the script.
    auto keep = weak_from_this().lock();
    // The lock outlasts this phase; the cleanup of the reward phase lifts it.
    ScriptSteps::SetTouchEventEnable(_bridgeHolder.Value(), false);
    co_await ScriptSteps::Signal(Tools::ToolBox::PresentPages(Pages(*_LocalizationManager)));
}

Async::Task<> Tutorial10::MarkAchievementGoalAsCompletedAndClaimReward() {
    auto keep = weak_from_this().lock();
    // The error is held here so that one cleanup serves success and failure alike, and is rethrown
    // only after it.
    std::exception_ptr failure;
    try {
        co_await ClaimReward();
    } catch (...) {
        failure = std::current_exception();
        Engine::Log::Exception(failure, std::string(kPrefix) + "reward of achievement 10");
    }
    // Whatever happened, the island screen is left as it was.
    ToggleShareButton(true);
    // After a full run ClaimReward has already faded the counter out and the flag is false, so
    // this fades only when an error came in between.
    if (_gemsShown) FadeGems(false);
    ScriptSteps::SetLoadingViewEnable(_bridgeHolder.Value(), false);
    ScriptSteps::SetTouchEventEnable(_bridgeHolder.Value(), true);
    if (failure) std::rethrow_exception(failure);
}

Async::Task<> Tutorial10::ClaimReward() {
    const Utility::Endpoints::Models::Achievement achievement = co_await ScriptSteps::First(
        _apiProvider->Request(Utility::Endpoints::GetAchievementEndpoint(kAchievementId)));
    // Must come before front(), which is undefined on an empty list. Returning here sends neither
    // the goal nor the claim, and the caller's cleanup still runs.
    if (achievement.achievement_rewards.empty()) {
        Engine::Log::Warning(std::string(kPrefix) + "achievement 10 has no reward");
        co_return;
    }
    const int amount = achievement.achievement_rewards.front().rewardable.amount;

    ToggleShareButton(false);
    FadeGems(true);
    co_await ScriptSteps::Wait(kGemDelay);
    // If the view went away during the wait the animation is skipped, but the claim below still
    // goes ahead.
    if (IslandScene::IslandUIView* view = _islandUIView.Get())
        co_await ScriptSteps::Signal(view->PlayReceiveGemAnimation());
    // Read before the claim is sent, so the reward is added by hand: 30 stored gems and a reward
    // of 5 show 35, and with no user record just 5.
    const UserManager::Record user = _UserManager->UserStatus().Value();
    if (IslandScene::IslandUIView* view = _islandUIView.Get())
        view->UpdateTextGemAmount((user ? user->gemAmount : 0) + amount);
    co_await ScriptSteps::Wait(kGemDelay);
    FadeGems(false);

    // An error in the goal or the claim leaves through the caller's handler, so the reward event
    // is logged only once both have gone through.
    co_await ScriptSteps::CompleteGoal(*_apiProvider, kGoalId);
    co_await ScriptSteps::Signal(
        _apiProvider->Request(Utility::Endpoints::ClaimAchievementEndpoint(kAchievementId)));
    ToggleShareButton(true);
    LogReward(amount, _eventStore.Value());

    Bridge::BridgeHolder* holder = _bridgeHolder.Value();
    // The holder is dereferenced below, hence the check. By now the reward is claimed and logged;
    // only the sync is lost.
    if (!holder) throw std::runtime_error("no host to sync the user of");
    // Turned off again by the caller's cleanup, not here, which covers a failing sync too.
    ScriptSteps::SetLoadingViewEnable(holder, true);
    co_await ScriptSteps::Signal(
        _SyncManager->SyncUserStatus(holder->host().GetUserId(), false, std::nullopt));
}

}  // namespace Mirelo::Tutorial
