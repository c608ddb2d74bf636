/*
 * Holds the two helpers the route handlers share: a test of method and path that picks the route,
 * and the writer that turns a status and body into the answer text.
 */
#include "host_link/mock/controller.h"

#include <utility>

#include "host_link/api/api_provider_types.h"

namespace Mirelo::Utility::API::Mock {

std::string Controller::ComposeResponse(int statusCode, std::string responseBody) {
    APIProviderTypes::Payload payload;
    payload.statusCode = statusCode;
    payload.responseBody = std::move(responseBody);
    return Json::ToJson(payload);
}

bool Controller::Matches(const Request& request, Request::Method method,
                         std::initializer_list<std::string_view> segments) {
    // Component 0 is not compared, hence the extra one: {"buildings"} needs two components.
    // Testing the size first also keeps the index below in range.
    if (request.method != method || request.components.size() != segments.size() + 1) return false;
    size_t index = 1;
    for (std::string_view segment : segments) {
        if (segment != "*" && request.components[index] != segment) return false;
        ++index;
    }
    return true;
}

}  // namespace Mirelo::Utility::API::Mock
