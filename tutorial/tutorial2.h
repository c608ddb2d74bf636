// Tutorial2: the first island tutorial, "Tutorial_2", of three phases, run by
// the island screen in its enter sequence. It plays the tutorial story on the
// island's dialogue screen, shows two onboarding pages and completes server
// goal 2. Host touches are off from the pages until the goal's answer, which
// gives them back whether or not the goal was completed. Owned through a
// shared pointer while it runs; main thread.
#pragma once

#include <memory>
#include <vector>

#include "core/container/lazy.h"
#include "foundation/data/story_graph.h"
#include "platform/engine/ref.h"
#include "tutorial/tools/page.h"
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

class Tutorial2 : public TutorialScript, public std::enable_shared_from_this<Tutorial2> {
  public:
    static constexpr const char* kName = "Tutorial_2";
    static constexpr int kGoalId = 2;

    // Services come from `container` (the process-wide one when null), which
    // must outlive the script.
    Tutorial2(IslandScene::IslandUIView* islandUIView,
              std::shared_ptr<StoryEditor::StoryGraph> storyTutorial,
              DIContainer* container = nullptr);

    std::vector<Phase> GetAllPhases() override;

    Async::Task<> ShowOnboardingMessage();
    Async::Task<> PresentOnboardingDialog();
    Async::Task<> MarkAchievementGoalAsCompleted();

    // The two onboarding pages, localized.
    static std::vector<Tools::Page> Pages(LocalizationManager& localization);

  private:
    Lazy<LocalizationManager> _LocalizationManager;
    Lazy<Utility::APIProvider> _apiProvider;
    Lazy<Bridge::BridgeHolder> _bridgeHolder;
    Engine::Ref<IslandScene::IslandUIView> _islandUIView;
    std::shared_ptr<StoryEditor::StoryGraph> _storyTutorial;
};

}  // namespace Mirelo::Tutorial
