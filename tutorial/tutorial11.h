// Tutorial11: the island-1 tutorial "Tutorial_11", of four phases, run by the
// island screen right after Tutorial10. It points at the switch-island
// button, opens the island select screen itself with island 1 selected once
// the island price list has been synced, shows one dialog and completes
// server goal 11. Host touches are off over all four phases; the goal phase
// gives them back whether or not the goal was completed. Owned through a
// shared pointer while it runs; main thread.
#pragma once

#include <memory>
#include <vector>

#include "core/container/lazy.h"
#include "platform/engine/ref.h"
#include "tutorial/tutorial_script.h"

namespace Mirelo {
class DIContainer;
class LocalizationManager;
namespace Bridge {
class BridgeHolder;
}
namespace Utility {
class APIProvider;
}
namespace IslandScene {
class IslandUIView;
}
}  // namespace Mirelo

namespace Mirelo::Tutorial {

class Tutorial11 : public TutorialScript, public std::enable_shared_from_this<Tutorial11> {
  public:
    static constexpr const char* kName = "Tutorial_11";
    static constexpr int kGoalId = 11;
    // The island the select screen opens on, and its place in the strip.
    static constexpr int kIslandId = 1;
    static constexpr int kSelectIndex = 0;
    // Game seconds the select screen gets to open.
    static constexpr double kOpenDelay = 0.2;

    // Services come from `container` (the process-wide one when null), which
    // must outlive the script.
    explicit Tutorial11(IslandScene::IslandUIView* islandUIView, DIContainer* container = nullptr);

    std::vector<Phase> GetAllPhases() override;

    Async::Task<> PointoutSelectIslandButton();
    Async::Task<> OpenIslandSelectUIView();
    Async::Task<> PresentOnBoardingDialog();
    Async::Task<> MarkAchievementGoalAsCompleted();

  private:
    Lazy<LocalizationManager> _LocalizationManager;
    Lazy<Utility::APIProvider> _apiProvider;
    Lazy<Bridge::BridgeHolder> _bridgeHolder;
    Engine::Ref<IslandScene::IslandUIView> _islandUIView;
};

}  // namespace Mirelo::Tutorial
