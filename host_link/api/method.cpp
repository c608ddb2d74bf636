/*
 * Turns a method value into the text used in an HTTP request.
 */
#include "host_link/api/method.h"

#include <stdexcept>

namespace Mirelo::Utility::MethodExtensions {

std::string GetValue(ApiDetail::Method method) {
    using ApiDetail::Method;
    switch (method) {
        case Method::GET:
            return "GET";
        case Method::PUT:
            return "PUT";
        case Method::POST:
            return "POST";
        case Method::DELETE:
            return "DELETE";
    }
    // Reached only by a number outside 0 to 3 that was cast to Method.
    throw std::runtime_error("Unknown method: " + std::to_string(static_cast<int>(method)));
}

}  // namespace Mirelo::Utility::MethodExtensions
