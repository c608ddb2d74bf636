// Mock::Controller: the base of the mock server's controllers, each of which
// answers a group of server paths with the host's "NETWORK" answer envelope
// {"statusCode", "responseBody"}. A request that matches none of a
// controller's routes gets 404 "unknown request".
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "host_link/mock/request.h"
#include "platform/json/json.h"

namespace Mirelo::Utility::API::Mock {

class Controller {
  public:
    virtual ~Controller() = default;

    // The envelope text of the answer. Never throws for bad input: malformed
    // ids, parameters and bodies get 4xx envelopes.
    virtual std::string HandleRequest(const Request& request) = 0;

    // {"statusCode": statusCode, "responseBody": responseBody} as compact JSON.
    static std::string ComposeResponse(int statusCode, std::string responseBody);

  protected:
    // Whether the request has the method and the path segments after the
    // leading "/", exactly; "*" stands for any one segment.
    static bool Matches(const Request& request, Request::Method method,
                        std::initializer_list<std::string_view> segments);

    static std::string UnknownRequest() { return ComposeResponse(404, "unknown request"); }

    // 200 with the value written as compact JSON.
    template <class T>
    static std::string Ok(const T& value, int statusCode = 200) {
        return ComposeResponse(statusCode, Json::ToJson(value));
    }
};

}  // namespace Mirelo::Utility::API::Mock
