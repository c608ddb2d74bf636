// AnalyticsManager: forwards the analytics records of the event bus to the
// host. Each AnalyticsEvent published under EventNames::AnalyticsLogEvent
// becomes IHost::LogAnalyticsEvent (its parameters as one JSON object), each
// AnalyticsUserProperty under EventNames::AnalyticsUpdateUserProperty
// becomes IHost::SetUserProperty, once, on the publisher's thread, in
// publishing order, while the forwarder exists. Nothing is filtered, batched
// or altered. Start-up makes exactly one; a second would forward everything
// twice.
//
// A host call that fails, and an event that does not carry its record as
// the first argument, are logged as warnings: Publish goes on to the other
// subscribers and returns normally.
#pragma once

#include <memory>

#include "foundation/events/event_store.h"
#include "foundation/events/i_subscriber.h"
#include "foundation/events/subscription.h"
#include "host_link/bridge/host/i_host.h"

namespace Mirelo::Analytics {

class AnalyticsManager {
  public:
    class EventHandler : public Events::ISubscriber {
      public:
        explicit EventHandler(Bridge::Host::IHost& host) : host(host) {}

      protected:
        Bridge::Host::IHost& host;
    };

    class LogEventHandler final : public EventHandler {
      public:
        using EventHandler::EventHandler;
        void Receive(const Events::Event& event) override;
    };

    class UserPropertyEventHandler final : public EventHandler {
      public:
        using EventHandler::EventHandler;
        void Receive(const Events::Event& event) override;
    };

    // Subscribes at once. The host and the store must outlive the forwarder.
    AnalyticsManager(Bridge::Host::IHost& host, Events::EventStore& eventStore);
    // Cancels both subscriptions.
    ~AnalyticsManager();
    AnalyticsManager(const AnalyticsManager&) = delete;
    AnalyticsManager& operator=(const AnalyticsManager&) = delete;

  private:
    std::shared_ptr<LogEventHandler> _logEventHandler;
    std::shared_ptr<UserPropertyEventHandler> _userPropertyEventHandler;
    Events::EventStore& _eventStore;
    std::shared_ptr<Events::Subscription> _eventSubscription;
    std::shared_ptr<Events::Subscription> _userPropertySubscription;
};

}  // namespace Mirelo::Analytics
