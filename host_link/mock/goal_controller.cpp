/*
 * Acknowledges requests by HTTP method alone; the path, id and body are not looked at.
 */
#include "host_link/mock/goal_controller.h"

namespace Mirelo::Utility::API::Mock {

std::string GoalController::HandleRequest(const Request& request) {
    if (request.method == Request::Method::PUT) return ComposeResponse(200, "complete");
    return UnknownRequest();
}

}  // namespace Mirelo::Utility::API::Mock
