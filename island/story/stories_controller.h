// StoriesController: decides which story triggers of the island are shown
// (stories not yet completed whose inhabitant and building requirements the
// island record meets, while the island screen allows stories at all), and
// offers the island's share trigger once per island and device, remembered
// in the "island_share_showed" preference.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/container/lazy.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace Mirelo {
class PlayerPrefsManager;
namespace SaveSystem {
class IslandSaveData;
}
}  // namespace Mirelo

namespace Mirelo::IslandScene {

class IslandShareTrigger;
class StoryView;

class StoriesController : public Engine::Component {
  public:
    explicit StoriesController(DIContainer& container);

    // Rebuilds the story index by story gid and reads the offered islands.
    void Init();
    // Shows and hides every trigger for the record; with none, hides every
    // story trigger and leaves the share trigger as it is.
    void UpdateStoryViews(const SaveSystem::IslandSaveData* islandStatus);
    void DisableAllViews();
    void SetIsStoryCanBeTriggered(bool flag) { _isStoryCanBeTriggered = flag; }

    const std::vector<int>& islandShareShowed() const { return _islandShareShowed; }

    // Island ids from the preference text ("3,5"); a piece that is no decimal
    // int is skipped with a warning.
    static std::vector<int> ParseIslandShareShowed(const std::string& text);

  private:
    Lazy<PlayerPrefsManager> _lazyPlayerPrefsManager;
    std::map<int, Engine::Ref<StoryView>> _storyViewIndices;
    std::vector<int> _islandShareShowed;
    Engine::Ref<IslandShareTrigger> _islandShareTrigger;
    bool _isStoryCanBeTriggered = false;
};

}  // namespace Mirelo::IslandScene
