/*
 * Turns a call into a request on the asynchronous channel, and the answer text into a body or a
 * typed error. Request builds one attempt from HandleRequest and HandleResponse and wraps it in a
 * retry that subscribes to the same cold stream again, so each attempt is a new exchange. The type
 * of an error decides whether the call is repeated, which is why some failures are replaced by
 * another type before they reach the retry. The endpoint name cache is shared by concurrent calls
 * and guarded by its mutex.
 */
#include "host_link/api/api_provider.h"

#include <utility>

#include "foundation/rx/rx_observable.h"
#include "host_link/api/method.h"
#include "platform/engine/log.h"
#include "platform/rx/exceptions.h"
#include "platform/rx/scheduler.h"

namespace Mirelo::Utility {

namespace {

constexpr std::string_view kPrefix = "[APIProvider :] ";

// A network failure of a call that must not be sent again: still a
// NetworkUnavailable to the caller, but the retry stops at it.
class NotResent final : public APIProviderTypes::NetworkUnavailable {
  public:
    using NetworkUnavailable::NetworkUnavailable;
};

// NotResent derives from NetworkUnavailable, so the first cast alone would accept it and the
// second takes it out again. Status and envelope errors already fail the first cast and end the
// call.
bool ShouldRetry(const APIProviderTypes::APIError& error) {
    return dynamic_cast<const APIProviderTypes::NetworkUnavailable*>(&error) != nullptr &&
           dynamic_cast<const NotResent*>(&error) == nullptr;
}

}  // namespace

APIProvider::APIProvider(AsyncRequestManager& manager) : _asynRequestManager(manager) {}

APIProvider::~APIProvider() = default;

::Rx::Observable<std::optional<std::string>> APIProvider::Request(const IEndpoint<>& endpoint,
                                                                  std::optional<Config> config) {
    // The endpoint is read now and its values are copied into the stream, so a temporary endpoint
    // may be gone before anyone subscribes.
    return Request(GetName(endpoint), endpoint.method(), endpoint.uri(), endpoint.body(),
                   config.value_or(Config::defaultValue), endpoint.IsIdempotent());
}

::Rx::Observable<std::optional<std::string>> APIProvider::Request(std::optional<std::string> name,
                                                                  Method method, std::string uri,
                                                                  std::optional<std::string> body,
                                                                  std::optional<Config> config,
                                                                  bool isIdempotent) {
    const Config settings = config.value_or(Config::defaultValue);
    ::Rx::Observable<std::optional<std::string>> attempt =
        HandleRequest(std::move(name), method, uri, std::move(body), settings.timeout, isIdempotent)
            .Select([](const Response& response) { return HandleResponse(response); });
    // This replacement has to sit inside the retry. Placed after it, the syntax error would
    // already have caused further sends.
    if (!isIdempotent) {
        // The server may have acted on a request whose answer did not read.
        attempt = attempt.Catch<Json::JsonSyntaxError>([uri](const Json::JsonSyntaxError&) {
            return ::Rx::Throw<std::optional<std::string>>(NotResent(uri));
        });
    }
    // The predicate judges only the APIError family. A JsonSyntaxError lies outside it and is
    // repeated as well, up to the same number of attempts.
    return Rx::RxObservable::Retry<APIError>(attempt, settings.retry, &ShouldRetry);
}

::Rx::Observable<std::optional<std::string>> APIProvider::Request(Method method, std::string uri,
                                                                  std::optional<std::string> body,
                                                                  std::optional<Config> config) {
    // The fixed true makes a timeout repeat the request whatever the method is, POST included.
    return Request(std::nullopt, method, std::move(uri), std::move(body), config, true);
}

::Rx::Observable<std::optional<std::string>> APIProvider::Request(Method method, std::string uri,
                                                                  std::optional<Config> config) {
    return Request(std::nullopt, method, std::move(uri), std::nullopt, config, true);
}

// Lookup and insertion lock separately. Two threads may both miss and compute the same name;
// emplace keeps the first entry and both return equal text. A failure in the cache is logged but
// does not fail the call, because the name is then computed from the key.
std::string APIProvider::GetName(const IEndpoint<>& endpoint) {
    const std::string key(endpoint.fullTypeName());
    try {
        std::lock_guard lock(_cacheMutex);
        auto it = _endpointNameCache.find(key);
        if (it != _endpointNameCache.end()) return it->second;
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("Get endpoint name with error ") + error.what());
    }
    std::string name(IEndpoint<>::ShortName(key));
    try {
        std::lock_guard lock(_cacheMutex);
        _endpointNameCache.emplace(key, name);
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("Update endpoint name with error ") + error.what());
    }
    return name;
}

::Rx::Observable<APIProvider::Response> APIProvider::HandleRequest(std::optional<std::string> name,
                                                                   Method method, std::string uri,
                                                                   std::optional<std::string> body,
                                                                   double timeout,
                                                                   bool isIdempotent) {
    Json::Value payload = Json::Value::object();
    // An unknown method throws here, while the stream is still being built, so the exception
    // reaches the caller directly and not through the stream's error path.
    payload["method"] = MethodExtensions::GetValue(method);
    payload["uri"] = uri;
    // A missing body or name is written as an explicit null, so all four keys are present in every
    // payload.
    payload["body"] = body ? Json::Value(*body) : Json::Value(nullptr);
    payload["name"] = name ? Json::Value(*name) : Json::Value(nullptr);
    ::Rx::Observable<std::string> exchange = _asynRequestManager.SendRequest(
        AsyncRequest(std::string(AsyncRequestType::NETWORK), payload));
    // The timer starts at the attempt's subscription, before the exchange
    // has its guid, and runs in game time.
    return exchange.Timeout(timeout, ::Rx::Scheduler::MainThread())
        .Catch([uri, isIdempotent](const ::Rx::Error& error) -> ::Rx::Observable<std::string> {
            // Rethrowing recovers the type of the stored error. Only a timeout depends on
            // isIdempotent, since after one the request may already have reached the server.
            try {
                std::rethrow_exception(error);
            } catch (const ::Rx::TimeoutException&) {
                if (!isIdempotent) return ::Rx::Throw<std::string>(NotResent(uri));
            } catch (...) {
                // A send that failed is a network failure like status 0.
            }
            return ::Rx::Throw<std::string>(NetworkUnavailable(uri));
        })
        .Select([uri](const std::string& text) {
            // The uri travels with the text because HandleResponse is static and needs it for the
            // errors it throws.
            return Response{text, uri};
        });
}

std::optional<std::string> APIProvider::HandleResponse(const Response& response) {
    Payload payload;
    try {
        // Only JSON of the wrong shape is caught below. Text that is not JSON raises a
        // JsonSyntaxError, which passes through to the handling in Request.
        payload = Json::FromJson<Payload>(response.responseString);
    } catch (const Json::JsonMappingError&) {
        Engine::Log::Warning(
            std::string(kPrefix) +
            "JsonSerializationException occured, , response string : " + response.responseString);
        throw InternalError(response.uri, std::current_exception());
    }
    // Has to come before the final throw: as an IllegalStatusCode, status 0 would not be retried.
    if (payload.statusCode == 0) throw NetworkUnavailable(response.uri);
    // Both ends are included: 200 and 299 succeed, while 199, 300 and -1 fall through to the
    // throw. A 204 without a body returns an empty optional.
    if (payload.statusCode >= 200 && payload.statusCode <= 299) return payload.responseBody;
    throw IllegalStatusCode(response.uri, payload.statusCode, payload.responseBody);
}

// Logs before rethrowing, so an error from outside the family is recorded even though it then
// leaves this function. The pointer must not be null, as std::rethrow_exception requires.
void APIProvider::DefaultErrorHandler(const std::exception_ptr& error) {
    Engine::Log::Info(std::string(kPrefix) + Engine::Log::Describe(error));
    try {
        std::rethrow_exception(error);
    } catch (const APIError&) {
    }
}

}  // namespace Mirelo::Utility
