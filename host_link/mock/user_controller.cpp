/*
 * Answers two balance routes with fixed amounts, whichever user is asked for. The route is settled
 * before the id is parsed, so a bad id gives 400 only on a known route.
 */
#include "host_link/mock/user_controller.h"

namespace Mirelo::Utility::API::Mock {

using Method = Request::Method;

std::string UserController::HandleRequest(const Request& request) {
    const bool gem = Matches(request, Method::GET, {"users", "*", "gem"});
    const bool charity = Matches(request, Method::GET, {"users", "*", "charity_energy"});
    if (!gem && !charity) return UnknownRequest();
    if (!ParseInt64(request.Component(2))) return ComposeResponse(400, "invalid param");
    Json::Value answer = Json::Value::object();
    // Exactly one of the two flags is true here.
    if (gem)
        answer["gem"] = 9999;
    else
        answer["charity_energy"] = 555;
    return Ok(answer);
}

}  // namespace Mirelo::Utility::API::Mock
