/*
 * Runs a fixed chain of demo requests through an APIProvider, each started by the answer before
 * it. Start prefers the runner's own provider and otherwise asks the process-wide source, which is
 * guarded by a mutex. The subscription is kept in _sequence, and OnDestroy drops it to stop the
 * chain.
 */
#include "host_link/generic/request_demo_runner.h"

#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/log.h"
#include "platform/json/json.h"

namespace Mirelo {

namespace {

using Body = std::optional<std::string>;
using Method = Utility::APIProvider::Method;

std::mutex& SourceMutex() {
    static std::mutex mutex;
    return mutex;
}

// Callers hold SourceMutex() while they use the returned reference.
RequestDemoRunner::APIProviderSource& Source() {
    static RequestDemoRunner::APIProviderSource source;
    return source;
}

void LogWithBody(const char* text, const Body& body) {
    Engine::Log::Info(body ? std::string(text) + " " + *body : std::string(text));
}

}  // namespace

void RequestDemoRunner::SetAPIProviderSource(APIProviderSource source) {
    std::lock_guard lock(SourceMutex());
    Source() = std::move(source);
}

void RequestDemoRunner::Start() {
    Utility::APIProvider* api = _apiProvider;
    if (!api) {
        APIProviderSource source;
        {
            std::lock_guard lock(SourceMutex());
            // Copied under the lock and called after it is released, so a source that itself calls
            // SetAPIProviderSource does not deadlock on the mutex.
            source = Source();
        }
        // Calling an empty std::function would throw std::bad_function_call; an unset source
        // leaves api null instead.
        if (source) api = source();
    }
    if (!api) {
        Engine::Log::Error("[RequestDemoRunner] no APIProvider to send the demo requests with");
        return;
    }

    // The lambdas below capture api as a plain pointer, so the provider has to stay alive as long
    // as the chain does.
    const std::string purchaseBody = Json::ToJson(PurchaseProductReqBody{.expected_price = 30});
    // Each step is subscribed when the previous answer has arrived; an error
    // ends the chain, and nothing handles it.
    _sequence =
        api->Request(Method::GET, "/islands/unlocked", std::nullopt)
            .Do([](const Body& body) { LogWithBody("Get unlocked islands", body); })
            .SelectMany([api, purchaseBody](const Body&) {
                return api->Request(Method::POST, "/gem_products/2/purchases", purchaseBody,
                                    std::nullopt);
            })
            .Do([](const Body& body) { LogWithBody("Purchases island - id: 2", body); })
            .SelectMany([api](const Body&) {
                return api->Request(Method::GET, "/islands/unlocked", std::nullopt);
            })
            .Do([](const Body& body) { LogWithBody("Get unlocked islands", body); })
            .SelectMany([api](const Body&) {
                return api->Request(Method::POST, "/building_states/1/upgrade", std::nullopt);
            })
            .Do([](const Body&) { Engine::Log::Info("Upgrade build - building status id: 1"); })
            .SelectMany([api](const Body&) {
                return api->Request(Method::GET, "/islands/1/status", std::nullopt);
            })
            .Subscribe(
                [](const Body& body) { LogWithBody("Get island status - islandId: 1", body); });
}

void RequestDemoRunner::OnDestroy() {
    // Assigning an empty disposable releases the running subscription, so a late answer starts no
    // further request.
    _sequence = ::Rx::ScopedDisposable();
}

}  // namespace Mirelo
