/*
 * Publishes a user property as an event's single argument on the caller's store, delivering it
 * before Set returns.
 */
#include "foundation/events/analytics_user_property_extension.h"

#include "foundation/events/event_names.h"

namespace Mirelo::Events {

void AnalyticsUserPropertyExtension::Set(const AnalyticsUserProperty& property, EventStore& store) {
    store.Publish(Event{EventNames::AnalyticsUpdateUserProperty, nullptr, {EventValue(property)}});
}

}  // namespace Mirelo::Events
