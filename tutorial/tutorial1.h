// Tutorial1: the first home tutorial script, "Tutorial_1", of six phases.
// It greets the user, explodes the tutorial task's water ball into the first
// key, opens the Chest scene over Home and walks it itself (key screen,
// island select, the reveal of a fixed reward of building 2 of island 1 and
// the summary), hands over to the host's daily-review tutorial when the
// summary is left by its back button, and completes server goal 1.
//
// While it has not finished the module is in tutorial mode; start-up builds
// it without a home view, only for its name and its phase count.
//
// Host touches are off from the start of phase 2 to the end of phase 4, and
// turned on again by any of those phases that fails. A run resumed in a new
// process finds neither the tutorial ball (phase 2 passes) nor the chest
// scene of phase 3: resumed after phase 2, phases 3 to 5 pass with touches
// on (the chest was shown once already) and the run goes on to the goal. Owned through a shared pointer while it runs; main thread.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "chest/reward/chest_reward_result_router.h"
#include "chest/scene/chest_common_router.h"
#include "chest/scene/chest_scene_router_context.h"
#include "core/container/lazy.h"
#include "platform/engine/ref.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/subject.h"
#include "tutorial/tutorial_script.h"

namespace Mirelo {
class AudioBundleManager;
class DIContainer;
class IslandManager;
class LocalizationManager;
class SyncManager;
class ZtAtlas;
namespace Bridge {
class BridgeHolder;
}
namespace Events {
class EventStore;
}
namespace Utility {
class APIProvider;
}
namespace HomeScene {
class HomeUIView;
}
}  // namespace Mirelo

namespace Mirelo::Tutorial {

class Tutorial1 : public TutorialScript, public std::enable_shared_from_this<Tutorial1> {
  public:
    static constexpr const char* kName = "Tutorial_1";
    // The reward the script shows: building 2 of island 1, filled to its
    // first level.
    static constexpr int kIslandId = 1;
    static constexpr int kBuildingId = 2;
    static constexpr int kGoalId = 1;
    // Game seconds the chest screens get to open before the script looks
    // for them.
    static constexpr double kChestOpenDelay = 0.5;
    static constexpr double kSelectOpenDelay = 0.3;
    // Real seconds phase 2 waits at most for the new key.
    static constexpr double kNewKeyTimeout = 10;

    // Without a view: only the name and the phase count.
    Tutorial1() : Tutorial1(nullptr) {}
    // Services come from `container` (the process-wide one when null), which
    // must outlive the script.
    explicit Tutorial1(HomeScene::HomeUIView* homeUIView, DIContainer* container = nullptr);
    ~Tutorial1() override;

    void Abandon() override;

    std::vector<Phase> GetAllPhases() override;

    Async::Task<> PresentDialog();
    Async::Task<> ExplodeTutorialWaterBall();
    Async::Task<> OpenChestUIView();
    Async::Task<> OpenRewardView();
    Async::Task<> WaitForClickButton();
    Async::Task<> MarkAchievementGoalAsCompleted();

    // The chest scene the script opened; null before phase 3 (and in a run
    // resumed after it).
    const std::shared_ptr<ChestScene::ChestCommonRouter>& chestCommonRouter() const {
        return _chestCommonRouter;
    }
    const std::shared_ptr<ChestScene::ChestSceneRouterContext>& chestSceneRouterContext() const {
        return _chestSceneRouterContext;
    }

  private:
    // Host touches on and the loading view off, after a phase that failed
    // between the lock and its release.
    void ReleaseHost();

    Lazy<Events::EventStore> _eventStore;
    Lazy<Bridge::BridgeHolder> _bridgeHolder;
    Lazy<LocalizationManager> _LocalizationManager;
    Lazy<IslandManager> _IslandManager;
    Lazy<SyncManager> _SyncManager;
    Lazy<AudioBundleManager> _audioBundleManager;
    Lazy<Utility::APIProvider> _apiProvider;
    DIContainer* _container;

    Engine::Ref<HomeScene::HomeUIView> _homeUIView;
    std::shared_ptr<ChestScene::ChestSceneRouterContext> _chestSceneRouterContext;
    std::shared_ptr<ChestScene::ChestCommonRouter> _chestCommonRouter;
    Rx::Subject<ChestScene::ChestRewardResultRouter::LeaveReason> _onChestLeaveSubject;
    // The summary's leave reason, as phase 4 left it for phase 5.
    Async::Task<ChestScene::ChestRewardResultRouter::LeaveReason> _leaveReason;
    std::shared_ptr<ZtAtlas> _atlas;
    // Phase 2 ran in this run; a run resumed later than it opens no chest.
    bool _ballPhaseRan = false;
    Rx::CompositeDisposable compositeDisposable;
};

}  // namespace Mirelo::Tutorial
