/*
 * Publishes analytics events on the caller's store or, without one, on the store a process-wide
 * provider hands out. Both Log overloads end in the same publish call, which delivers before it
 * returns.
 */
#include "foundation/events/analytics_event_extension.h"

#include <mutex>
#include <utility>

#include "foundation/events/event_names.h"
#include "platform/engine/log.h"

namespace Mirelo::Events {

namespace {
std::mutex g_providerMutex;
AnalyticsEventExtension::StoreProvider g_provider;

std::shared_ptr<EventStore> DefaultStore() {
    AnalyticsEventExtension::StoreProvider provider;
    {
        // Held only for the copy: the provider runs outside the lock, so it may itself call
        // SetDefaultStoreProvider without deadlock.
        std::lock_guard lock(g_providerMutex);
        provider = g_provider;
    }
    return provider ? provider() : nullptr;
}
}  // namespace

void AnalyticsEventExtension::SetDefaultStoreProvider(StoreProvider provider) {
    std::lock_guard lock(g_providerMutex);
    g_provider = std::move(provider);
}

void AnalyticsEventExtension::Log(const AnalyticsEvent& event, EventStore* store) {
    // Keeps a provided store alive until Publish returns, since `store` is then only a raw pointer
    // to it.
    std::shared_ptr<EventStore> shared;
    if (!store) {
        shared = DefaultStore();
        store = shared.get();
    }
    if (!store) {
        Engine::Log::Warning(
            "[AnalyticsEventExtension :] no shared EventStore; the analytics event \"" +
            event.name + "\" was dropped");
        return;
    }
    store->Publish(Event{EventNames::AnalyticsLogEvent, nullptr, {EventValue(event)}});
}

void AnalyticsEventExtension::Log(std::string name, AnalyticsEvent::Parameters parameters,
                                  EventStore* store) {
    Log(AnalyticsEvent(std::move(name), std::move(parameters)), store);
}

}  // namespace Mirelo::Events
