// The island scene's services in the container: each is built once on
// request and builds none of the services it uses.
#include "island/island_services.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/container/di_container.h"
#include "core/container/tripwire_factories.h"
#include "core/island/island_manager.h"
#include "core/sync/sync_manager.h"
#include "foundation/events/event_store.h"
#include "host_link/api/api_provider.h"
#include "island/services/building_manager.h"
#include "island/services/inhabitant_manager.h"
#include "island/story/story_manager.h"

namespace Mirelo::IslandScene {
namespace {

TEST(IslandServices, EachServiceIsBuiltOnceAndResolvesNothing) {
    DIContainer container;
    // Fills in the services the managers depend on with factories that note their name in
    // `used.built`, so a constructor that resolves one of them leaves a trace.
    Testing::TripwireFactories used;
    used.Register<IslandManager>(container, "IslandManager");
    used.Register<Utility::APIProvider>(container, "APIProvider");
    used.Register<SyncManager>(container, "SyncManager");
    used.Register<Events::EventStore>(container, "EventStore");
    IslandServices::RegisterBuildingManager(container);
    IslandServices::RegisterInhabitantManager(container);
    IslandServices::RegisterStoryManager(container);

    struct Case {
        const char* name;
        std::function<void*()> get;
    };
    // Returning `void*` lets three unrelated types share one table, and the address is all the
    // checks below need.
    const Case cases[] = {
        {"BuildingManager", [&] { return container.GetObject<BuildingManager>(); }},
        {"InhabitantManager", [&] { return container.GetObject<InhabitantManager>(); }},
        {"StoryManager", [&] { return container.GetObject<StoryManager>(); }},
    };
    for (const Case& c : cases) {
        void* first = c.get();
        EXPECT_NE(first, nullptr) << c.name;
        // The second request has to give the same address; a factory run again for it would show
        // up as a different object.
        EXPECT_EQ(c.get(), first) << c.name;
    }
    // Compared after the loop, so it covers the construction of all three managers. On a failure
    // the list names the services that were resolved too early.
    EXPECT_EQ(used.built, std::vector<std::string>{});
}

}  // namespace
}  // namespace Mirelo::IslandScene
