/*
 * Builds the message text and the stored state of each API error. The derived constructors compose
 * only their own detail and hand it with the uri to APIError, which joins both into the what()
 * text and keeps the uri for later reading.
 */
#include "host_link/api/api_provider_types.h"

#include <utility>

#include "platform/engine/log.h"

namespace Mirelo::Utility {

// std::runtime_error is initialised before _uri, so the message reads uri first and the move
// empties it only afterwards.
APIProviderTypes::APIError::APIError(std::string uri, const std::string& detail)
    : std::runtime_error("API Error while calling " + uri + ": " + detail), _uri(std::move(uri)) {}

APIProviderTypes::NetworkUnavailable::NetworkUnavailable(std::string uri)
    : APIError(std::move(uri), "No network connection") {}

APIProviderTypes::IllegalStatusCode::IllegalStatusCode(std::string uri, int statusCode,
                                                       std::optional<std::string> responseBody)
    : APIError(std::move(uri), "Expect 2XX status code, got " + std::to_string(statusCode)),
      _statusCode(statusCode),
      _responseBody(std::move(responseBody)) {}

// Describe reads the exception pointer while the base is being built, before the last initialiser
// moves it into the member.
APIProviderTypes::InternalError::InternalError(std::string uri,
                                               std::exception_ptr underlyingException)
    : APIError(std::move(uri), "Internal error raised, this must be fixed ASAP (" +
                                   Engine::Log::Describe(underlyingException) + ")"),
      _underlyingException(std::move(underlyingException)) {}

APIProviderTypes::UnproccessableResponseBody::UnproccessableResponseBody(
    std::string uri, std::exception_ptr underlyingException)
    : APIError(std::move(uri),
               "Parsing response body with error, " + Engine::Log::Describe(underlyingException)),
      _underlyingException(std::move(underlyingException)) {}

}  // namespace Mirelo::Utility
