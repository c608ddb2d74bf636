// IslandServices: how the island scene's services join the service container
// (buildings, inhabitants and stories), each at its own place in the
// registration order.
//
//   IslandServices::Provide();   // before the process-wide container is first read
// Provide also registers the story node classes that island content names.
#pragma once

namespace Mirelo {

class DIContainer;

namespace IslandScene {

struct IslandServices {
    IslandServices() = delete;

    static void RegisterBuildingManager(DIContainer& container);
    static void RegisterInhabitantManager(DIContainer& container);
    static void RegisterStoryManager(DIContainer& container);

    // Hands each registration to the process-wide container's set-up. False
    // (logged by the container) when one was provided already or the
    // container is set up; the others are still provided.
    static bool Provide();
};

}  // namespace IslandScene
}  // namespace Mirelo
