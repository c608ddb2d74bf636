// StoryManager: the island service that records the progress of the
// island's stories on the game server (the player's choices, under the
// story's gid) and announces finished stories, on which the island screen
// syncs the island and checks whether it is complete. Built
// once by the service container; the services it uses are taken on first
// use, so building it builds nothing else.
#pragma once

#include <string>
#include <vector>

#include "core/container/lazy.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"
#include "platform/rx/unit.h"

namespace Mirelo {
class IslandManager;
namespace Utility {
class APIProvider;
}
namespace Events {
class EventStore;
}
}  // namespace Mirelo

namespace Mirelo::StoryEditor {
class StoryGraph;
}

namespace Mirelo::IslandScene {

class StoryManager {
  public:
    // Services come from `container` on first use; it must outlive this one.
    explicit StoryManager(DIContainer& container);
    StoryManager(const StoryManager&) = delete;
    StoryManager& operator=(const StoryManager&) = delete;

    // Emits each time FinishStory runs; no value, no memory.
    Rx::Observable<Rx::Unit> storyFinishEvent() const { return _storyFinishEvent; }
    void FinishStory();

    // Posts the choices to the server under the story's gid (cold: sent on
    // subscription) and passes the answer's body through, logging
    // "building_event" with the story and `skinId` for each answer. Errors
    // reach the caller unchanged, with no event; nothing is stored locally:
    // the progress comes with the next island sync.
    Rx::Observable<std::string> CompleteStory(const StoryEditor::StoryGraph& storyGraph,
                                              std::vector<int> userChoices, int skinId);

  private:
    Lazy<Utility::APIProvider> _lazyAPIProvider;
    Lazy<IslandManager> _lazyIslandManager;
    Lazy<Events::EventStore> _lazyEventStore;
    Rx::Subject<Rx::Unit> _storyFinishEvent;
};

}  // namespace Mirelo::IslandScene
