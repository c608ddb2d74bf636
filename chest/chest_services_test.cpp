// The chest service in the container: built once on request, building none
// of the services it uses.
#include "chest/chest_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chest/services/chest_manager.h"
#include "core/container/di_container.h"
#include "core/container/tripwire_factories.h"
#include "core/island/island_manager.h"
#include "core/sync/sync_manager.h"
#include "core/user/user_manager.h"
#include "foundation/events/event_store.h"
#include "host_link/api/api_provider.h"

namespace Mirelo::ChestScene {
namespace {

TEST(ChestServices, TheChestManagerIsBuiltOnceAndResolvesNothing) {
    DIContainer container;
    // Each tripwire factory stands in for a service the chest manager uses and notes its name in
    // `used.built` when it is asked to build.
    Testing::TripwireFactories used;
    used.Register<UserManager>(container, "UserManager");
    used.Register<IslandManager>(container, "IslandManager");
    used.Register<Utility::APIProvider>(container, "APIProvider");
    used.Register<SyncManager>(container, "SyncManager");
    used.Register<Events::EventStore>(container, "EventStore");
    ChestServices::Register(container);

    ChestManager* manager = container.GetObject<ChestManager>();
    ASSERT_NE(manager, nullptr);
    // The factory makes a new object on each run, so an equal pointer shows that the container
    // kept the first one.
    EXPECT_EQ(container.GetObject<ChestManager>(), manager);
    // An empty list shows that neither registering nor building the manager resolved any of the
    // five services.
    EXPECT_EQ(used.built, std::vector<std::string>{});
}

}  // namespace
}  // namespace Mirelo::ChestScene
