// Tutorial13: the share-button tutorial "Tutorial_13", of two phases, run by
// the island screen on the first user record with more than one unlocked
// island. A tooltip shows under the share button (the text for a user who
// has not yet seen an island here, or the one for a new island) until the
// island picture is hidden or the share or close button is tapped; then
// server goal 15 is completed. It never locks the host's touches. Owned
// through a shared pointer while it runs; main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/container/lazy.h"
#include "platform/engine/ref.h"
#include "tutorial/tutorial_script.h"

namespace Mirelo {
class DIContainer;
class LocalizationManager;
namespace Utility {
class APIProvider;
}
namespace IslandScene {
class IslandUIView;
}
}  // namespace Mirelo

namespace Mirelo::Tutorial {

class Tutorial13 : public TutorialScript, public std::enable_shared_from_this<Tutorial13> {
  public:
    static constexpr const char* kName = "Tutorial_13";
    static constexpr int kGoalId = 15;

    enum class TooltipContentType : int { Unlock = 0, Enter = 1 };
    // The tooltip's text key; empty for any other value.
    static std::string GetKeyByType(TooltipContentType type);

    // Services come from `container` (the process-wide one when null), which
    // must outlive the script.
    explicit Tutorial13(IslandScene::IslandUIView* islandUIView, DIContainer* container = nullptr);

    std::vector<Phase> GetAllPhases() override;

    Async::Task<> PresentTooltip();
    Async::Task<> MarkAchievementGoalAsCompleted();

  private:
    Lazy<LocalizationManager> _LocalizationManager;
    Lazy<Utility::APIProvider> _apiProvider;
    Engine::Ref<IslandScene::IslandUIView> _islandUIView;
};

}  // namespace Mirelo::Tutorial
