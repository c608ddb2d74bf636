// Reading a call's 2xx body into its result type with the general JSON
// reader: unknown members are ignored, missing ones keep their zero value,
// and a null list member reads as an empty list (the server models'
// options). Any failure, an absent body included, is an
// APIProvider::UnproccessableResponseBody naming the call's uri, which the
// client never re-sends.
#pragma once

#include <exception>
#include <optional>
#include <string>

#include "host_link/api/api_provider_types.h"
#include "platform/json/json.h"

namespace Mirelo::Utility::IEndpointExtensions {

template <class T>
T ParseResponseBody(const ApiDetail::IEndpoint<T>& endpoint,
                    const std::optional<std::string>& body) {
    try {
        if (!body) throw Json::JsonMappingError("", "the answer has no body");
        return Json::FromJson<T>(*body);
    } catch (...) {
        throw APIProviderTypes::UnproccessableResponseBody(endpoint.uri(),
                                                           std::current_exception());
    }
}

}  // namespace Mirelo::Utility::IEndpointExtensions
