// HomeServices: how the home scene's services join the service container
// (the daily-review and capture-idea managers, each built with the bridge's
// client and host).
//
//   HomeServices::Provide();   // before the process-wide container is first read
#pragma once

namespace Mirelo {

class DIContainer;

namespace HomeScene {

struct HomeServices {
    HomeServices() = delete;

    static void RegisterDailyReviewManager(DIContainer& container);
    static void RegisterCaptureIdeaManager(DIContainer& container);

    // Hands each registration to the process-wide container's set-up at its
    // own place. False (logged by the container) when one was provided
    // already or the container is set up; the others are still provided.
    static bool Provide();
};

}  // namespace HomeScene
}  // namespace Mirelo
