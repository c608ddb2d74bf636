/*
 * Passes a back key press from the host link's client to the default global stack and hands back
 * the answer, once Register has run.
 */
#include "ui/navigation/navigation_back_key.h"

#include "host_link/bridge/client/velo_client.h"
#include "ui/navigation/global_navigation_stack.h"
#include "ui/navigation/navigation_stack.h"

namespace Mirelo::Navigation {

bool NavigationBackKey::Pop() {
    return NavigationStack::Default().Pop();
}

void NavigationBackKey::Register(Bridge::Client::VeloClient& client) {
    client.SetNavigationStackPop(&NavigationBackKey::Pop);
}

}  // namespace Mirelo::Navigation
