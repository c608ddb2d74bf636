// UiServices: how the UI framework's services join the process-wide service
// container (screen metrics, localization, runtime fonts, scene switching).
// Each is handed to the container's set-up at its own place in the
// registration order.
//
//   UiServices::Provide();   // before the process-wide container is first read
#pragma once

namespace Mirelo {

class DIContainer;

struct UiServices {
    UiServices() = delete;

    // Hands every UI registration to the process-wide container's set-up.
    // False (logged by the container) when one was provided already or the
    // container is set up; the others are still provided.
    static bool Provide();
};

}  // namespace Mirelo
