/*
 * Announces finished stories and sends a story's choices to the server. FinishStory and
 * CompleteStory do not call each other, so the caller decides their order.
 */
#include "island/story/story_manager.h"

#include "core/island/island_manager.h"
#include "foundation/data/story_graph.h"
#include "foundation/events/analytics_event_extension.h"
#include "foundation/events/event_store.h"
#include "host_link/api/api_provider.h"
#include "host_link/api/endpoints.h"

namespace Mirelo::IslandScene {

StoryManager::StoryManager(DIContainer& container)
    : _lazyAPIProvider(container), _lazyIslandManager(container), _lazyEventStore(container) {}

void StoryManager::FinishStory() { _storyFinishEvent.OnNext(Rx::unit); }

Rx::Observable<std::string> StoryManager::CompleteStory(const StoryEditor::StoryGraph& storyGraph,
                                                        std::vector<int> userChoices,
                                                        int skinId) {
    // The gid is copied because the lambda below runs when the answer arrives, and by then the
    // graph may be gone. The event store is kept as a raw pointer, so it must outlive the
    // subscription.
    const int storyGid = storyGraph.storyGid;
    Utility::Endpoints::CompleteStoryLineEndpoint endpoint(storyGid, std::move(userChoices));
    Events::EventStore* events = _lazyEventStore.Value();
    return _lazyAPIProvider->Request(endpoint).ObserveOnMainThread().Select(
        [storyGid, skinId, events](const std::optional<std::string>& body) {
            Events::AnalyticsEventExtension::Log(
                "building_event", {{"event_id", storyGid}, {"building_skin_id", skinId}}, events);
            // An answer without a body still emits, as an empty string.
            return body.value_or("");
        });
}

}  // namespace Mirelo::IslandScene
