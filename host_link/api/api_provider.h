// APIProvider: the module's client of the game server. Each call becomes a
// "NETWORK" request on the request channel, {method, uri, body, name}; the
// host performs the HTTP exchange and answers {statusCode, responseBody}.
// On top of the channel it adds, per call:
//   - a timeout per attempt, counted in game time on the main thread from the
//     attempt's subscription (so it stands still while the game is paused or
//     in the background);
//   - up to `retry` attempts in all, each a new exchange under a new guid,
//     one right after the other, for network failures only;
//   - the mapping of the answer to the body or to the APIError family.
//
//   situation                          error                      re-sent
//   no answer within the timeout       NetworkUnavailable         yes (*)
//   statusCode 0, or a failed send     NetworkUnavailable         yes
//   other status outside 200..299      IllegalStatusCode          no
//   JSON that is no answer envelope    InternalError (logged)     no
//   text that is not JSON              the reader's syntax error  yes (*)
//   typed call, 2xx body not a T       UnproccessableResponseBody no
// (*) not for a call that is not idempotent (one that spends or grants
// something on the server): there a timeout or a text that is not JSON ends
// the call at once with NetworkUnavailable, since the server may have acted.
//
// Every request operation returns a cold stream: nothing is sent before it
// is subscribed. A success is one value, then completion. Values and errors
// arrive on the thread that produced them: an answer on the host's thread, a
// timeout on the main thread.
#pragma once

#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "host_link/api/api_provider_types.h"
#include "host_link/request/async_request_manager.h"
#include "platform/json/json.h"
#include "platform/rx/observable.h"

namespace Mirelo::Utility {

class APIProvider : public APIProviderTypes {
  public:
    // The host's answer text to one attempt and the attempt's uri.
    struct Response {
        std::string responseString;
        std::string uri;
    };

    explicit APIProvider(AsyncRequestManager& manager);
    virtual ~APIProvider();
    APIProvider(const APIProvider&) = delete;
    APIProvider& operator=(const APIProvider&) = delete;

    // A call whose 2xx body is read as T (reading rules of the server models).
    template <class T>
    requires(!std::is_void_v<T>)::Rx::Observable<T> Request(
        const IEndpoint<T>& endpoint, std::optional<Config> config = std::nullopt);
    // A call whose caller takes the 2xx body text (none when the answer had none).
    ::Rx::Observable<std::optional<std::string>> Request(
        const IEndpoint<>& endpoint, std::optional<Config> config = std::nullopt);
    // The form the two above end in. Throws "Unknown method: {0}" at once for
    // a method outside GET..DELETE.
    virtual ::Rx::Observable<std::optional<std::string>> Request(std::optional<std::string> name,
                                                                 Method method, std::string uri,
                                                                 std::optional<std::string> body,
                                                                 std::optional<Config> config,
                                                                 bool isIdempotent);
    // Raw forms without a name, for development tools; sent as idempotent.
    ::Rx::Observable<std::optional<std::string>> Request(Method method, std::string uri,
                                                         std::optional<std::string> body,
                                                         std::optional<Config> config);
    ::Rx::Observable<std::optional<std::string>> Request(Method method, std::string uri,
                                                         std::optional<Config> config);

    // The record's short name ("OpenChestEndpoint"), computed once per type.
    std::string GetName(const IEndpoint<>& endpoint);

    // One attempt: the "NETWORK" request under the timeout. A timeout or a
    // failed send becomes NetworkUnavailable. Throws "Unknown method: {0}" at
    // once for a method outside GET..DELETE.
    virtual ::Rx::Observable<Response> HandleRequest(std::optional<std::string> name, Method method,
                                                     std::string uri,
                                                     std::optional<std::string> body,
                                                     double timeout, bool isIdempotent);
    // The body of a 2xx answer, or the error it stands for.
    static std::optional<std::string> HandleResponse(const Response& response);

    // A ready-made error handler: logs the error, swallows the APIError
    // family and rethrows anything else.
    static void DefaultErrorHandler(const std::exception_ptr& error);

  private:
    template <class T>
    static T ParseBody(const std::string& uri, const std::optional<std::string>& body);

    AsyncRequestManager& _asynRequestManager;
    std::mutex _cacheMutex;
    std::unordered_map<std::string, std::string> _endpointNameCache;
};

// ---- templates

template <class T>
T APIProvider::ParseBody(const std::string& uri, const std::optional<std::string>& body) {
    try {
        if (!body) throw Json::JsonMappingError("", "the answer has no body");
        return Json::FromJson<T>(*body);
    } catch (...) {
        throw UnproccessableResponseBody(uri, std::current_exception());
    }
}

template <class T>
requires(!std::is_void_v<T>)::Rx::Observable<T> APIProvider::Request(const IEndpoint<T>& endpoint,
                                                                     std::optional<Config> config) {
    std::string uri = endpoint.uri();
    // Outside the retry: a body that does not read is never re-sent.
    return Request(GetName(endpoint), endpoint.method(), uri, endpoint.body(),
                   config.value_or(Config::defaultValue), endpoint.IsIdempotent())
        .Select([uri](const std::optional<std::string>& body) { return ParseBody<T>(uri, body); });
}

}  // namespace Mirelo::Utility
