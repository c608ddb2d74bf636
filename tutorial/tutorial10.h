// Tutorial10: the island-1 tutorial "Tutorial_10", of two phases, run by the
// island screen after an island record once no island tutorial runs. It
// shows two onboarding pages, the last with a claim button, then lets the
// gems of achievement 10 fly into the gem counter (which shows the new total
// before the server has granted it), completes goal 10, claims the
// achievement, logs the reward and syncs the user under the loading view.
//
// Host touches are off over both phases. Every way out of the second phase
// gives the host its touches back, turns the loading view off, shows the
// share button again and fades the gem counter out, so a failing request
// leaves the island screen as it was. Owned through a shared pointer while
// it runs; main thread.
#pragma once

#include <memory>
#include <vector>

#include "core/container/lazy.h"
#include "platform/engine/ref.h"
#include "tutorial/tools/page.h"
#include "tutorial/tutorial_script.h"

namespace Mirelo {
class DIContainer;
class LocalizationManager;
class SyncManager;
class UserManager;
namespace Bridge {
class BridgeHolder;
}
namespace Events {
class EventStore;
}
namespace Utility {
class APIProvider;
}
namespace IslandScene {
class IslandUIView;
}
}  // namespace Mirelo

namespace Mirelo::Tutorial {

class Tutorial10 : public TutorialScript, public std::enable_shared_from_this<Tutorial10> {
  public:
    static constexpr const char* kName = "Tutorial_10";
    static constexpr int kGoalId = 10;
    static constexpr int kAchievementId = 10;
    // Game seconds around the gem's flight.
    static constexpr double kGemDelay = 0.2;

    // Services come from `container` (the process-wide one when null), which
    // must outlive the script.
    explicit Tutorial10(IslandScene::IslandUIView* islandUIView, DIContainer* container = nullptr);

    std::vector<Phase> GetAllPhases() override;

    Async::Task<> PresentIslandOnboardingDialog();
    Async::Task<> MarkAchievementGoalAsCompletedAndClaimReward();

    // The two onboarding pages, localized; the second has the claim button.
    static std::vector<Tools::Page> Pages(LocalizationManager& localization);

  private:
    Async::Task<> ClaimReward();
    void ToggleShareButton(bool enabled);
    void FadeGems(bool in);

    Lazy<LocalizationManager> _LocalizationManager;
    Lazy<Utility::APIProvider> _apiProvider;
    Lazy<Bridge::BridgeHolder> _bridgeHolder;
    Lazy<SyncManager> _SyncManager;
    Lazy<Events::EventStore> _eventStore;
    Lazy<UserManager> _UserManager;
    Engine::Ref<IslandScene::IslandUIView> _islandUIView;
    // The gem counter was faded in and not out again.
    bool _gemsShown = false;
};

}  // namespace Mirelo::Tutorial
