// ChestServices: how the chest scene's service joins the service container.
//
//   ChestServices::Provide();   // before the process-wide container is first read
#pragma once

namespace Mirelo {

class DIContainer;

namespace ChestScene {

struct ChestServices {
    ChestServices() = delete;

    static void Register(DIContainer& container);

    // Hands Register to the process-wide container's set-up; false (logged)
    // when it was provided already or the container is set up.
    static bool Provide();
};

}  // namespace ChestScene
}  // namespace Mirelo
