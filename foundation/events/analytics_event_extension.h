// AnalyticsEventExtension::Log: publishes an analytics event on the bus as
// {EventNames::AnalyticsLogEvent, no context, args: [the AnalyticsEvent]}.
//
//   AnalyticsEventExtension::Log(AnalyticsEvent("page_view", {{"page_name", "chest"}}));
//
// Without a store the shared EventStore is used, which the service container
// provides through SetDefaultStoreProvider at start-up. Until a provider is
// set (or while it gives none) such a call logs a warning and drops the
// event.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/events/analytics_event.h"
#include "foundation/events/event_store.h"

namespace Mirelo::Events {

class AnalyticsEventExtension {
  public:
    AnalyticsEventExtension() = delete;

    using StoreProvider = std::function<std::shared_ptr<EventStore>()>;

    static void Log(const AnalyticsEvent& event, EventStore* store = nullptr);
    static void Log(std::string name, AnalyticsEvent::Parameters parameters,
                    EventStore* store = nullptr);

    // The source of the shared store for Log without one; an empty provider
    // unsets it. Any thread.
    static void SetDefaultStoreProvider(StoreProvider provider);
};

}  // namespace Mirelo::Events
