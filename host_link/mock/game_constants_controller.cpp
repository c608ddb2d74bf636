/*
 * Answers one GET route with a constant record, so the reply does not depend on stored data.
 */
#include "host_link/mock/game_constants_controller.h"

namespace Mirelo::Utility::API::Mock {

std::string GameConstantsController::HandleRequest(const Request& request) {
    if (Matches(request, Request::Method::GET, {"gaming_constants"}))
        return Ok(GameConstants{5, 36000});
    return UnknownRequest();
}

}  // namespace Mirelo::Utility::API::Mock
