// NavigationBackKey: the host's back key into the navigation stacks. The
// host link's client runs the registered pop on the main thread and hands
// its answer to the host; the client cannot name the stacks itself, being a
// lower layer, so this side registers with it.
#pragma once

namespace Mirelo::Bridge::Client {
class VeloClient;
}

namespace Mirelo::Navigation {

struct NavigationBackKey {
    // One press: pops one element of the default stack's top stack; true
    // when something was popped. Main thread.
    static bool Pop();
    // Makes the client's PopNavigationStack run Pop. Registering again
    // replaces the earlier registration.
    static void Register(Bridge::Client::VeloClient& client);
};

}  // namespace Mirelo::Navigation
