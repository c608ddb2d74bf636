#include "island/story/story_manager.h"

#include "core/island/island_manager.h"
#include "foundation/events/event_store.h"
#include "host_link/api/api_provider.h"

namespace Mirelo::IslandScene {

StoryManager::StoryManager(DIContainer& container)
    : _lazyAPIProvider(container), _lazyIslandManager(container), _lazyEventStore(container) {}

}  // namespace Mirelo::IslandScene
