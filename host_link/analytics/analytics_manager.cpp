/*
 * Two bus subscribers each take one kind of record from an event's first argument and pass it to
 * the host within the publisher's own call. The constructor registers both with the store and
 * keeps the returned subscriptions; the destructor cancels them. Neither a missing record nor an
 * exception from the host call leaves Receive: both end as a warning in the log.
 */
#include "host_link/analytics/analytics_manager.h"

#include <exception>
#include <string>

#include "foundation/events/analytics_event.h"
#include "foundation/events/analytics_user_property.h"
#include "foundation/events/event_names.h"
#include "platform/engine/log.h"

namespace Mirelo::Analytics {

namespace {

constexpr std::string_view kPrefix = "[AnalyticsManager :] ";

// Null stands both for an event without arguments and for a first argument of another type, so a
// handler needs one check for either case.
template <class Record>
const Record* FirstArgument(const Events::Event& event, const char* what) {
    const Record* record = event.args.empty() ? nullptr : event.args.front().As<Record>();
    if (!record)
        Engine::Log::Warning(std::string(kPrefix) + event.ToString() + " carries no " + what +
                             " as its first argument; not forwarded");
    return record;
}

// Call this only from inside a catch block: std::current_exception() is null elsewhere and the
// cause would be missing from the log.
void HostFailed(const std::string& what) {
    Engine::Log::Warning(std::string(kPrefix) + what +
                         " failed on the host: " + Engine::Log::Describe(std::current_exception()));
}

}  // namespace

void AnalyticsManager::LogEventHandler::Receive(const Events::Event& event) {
    const auto* analytics = FirstArgument<Events::AnalyticsEvent>(event, "AnalyticsEvent");
    if (!analytics) return;
    try {
        host.LogAnalyticsEvent(analytics->name, analytics->parameters);
    } catch (...) {
        HostFailed("logAnalyticsEvent " + analytics->name);
    }
}

void AnalyticsManager::UserPropertyEventHandler::Receive(const Events::Event& event) {
    const auto* property =
        FirstArgument<Events::AnalyticsUserProperty>(event, "AnalyticsUserProperty");
    if (!property) return;
    try {
        host.SetUserProperty(property->name, property->value);
    } catch (...) {
        HostFailed("setUserProperty " + property->name);
    }
}

AnalyticsManager::AnalyticsManager(Bridge::Host::IHost& host, Events::EventStore& eventStore)
    : _logEventHandler(std::make_shared<LogEventHandler>(host)),
      _userPropertyEventHandler(std::make_shared<UserPropertyEventHandler>(host)),
      _eventStore(eventStore) {
    _eventSubscription =
        _eventStore.Subscribe(_logEventHandler, Events::EventNames::AnalyticsLogEvent);
    _userPropertySubscription = _eventStore.Subscribe(
        _userPropertyEventHandler, Events::EventNames::AnalyticsUpdateUserProperty);
}

AnalyticsManager::~AnalyticsManager() {
    // Delivery has to end here because the handlers use the host through a plain reference, which
    // does not keep it alive.
    if (_eventSubscription) _eventSubscription->Cancel();
    if (_userPropertySubscription) _userPropertySubscription->Cancel();
}

}  // namespace Mirelo::Analytics
