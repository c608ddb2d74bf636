// StoryManager: the island service that records the progress of the
// island's stories on the game server and announces finished stories. Built
// once by the service container; the services it uses are taken on first
// use, so building it builds nothing else.
#pragma once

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

namespace Mirelo::IslandScene {

class StoryManager {
  public:
    // Services come from `container` on first use; it must outlive this one.
    explicit StoryManager(DIContainer& container);
    StoryManager(const StoryManager&) = delete;
    StoryManager& operator=(const StoryManager&) = delete;

    Rx::Observable<Rx::Unit> StoryFinishEvent() const { return _storyFinishEvent; }

  private:
    Lazy<Utility::APIProvider> _lazyAPIProvider;
    Lazy<IslandManager> _lazyIslandManager;
    Lazy<Events::EventStore> _lazyEventStore;
    Rx::Subject<Rx::Unit> _storyFinishEvent;
};

}  // namespace Mirelo::IslandScene
