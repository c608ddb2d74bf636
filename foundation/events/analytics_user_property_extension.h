// AnalyticsUserPropertyExtension::Set: publishes a user property on the given
// bus as {EventNames::AnalyticsUpdateUserProperty, no context,
// args: [the AnalyticsUserProperty]}.
#pragma once

#include "foundation/events/analytics_user_property.h"
#include "foundation/events/event_store.h"

namespace Mirelo::Events {

class AnalyticsUserPropertyExtension {
  public:
    AnalyticsUserPropertyExtension() = delete;

    static void Set(const AnalyticsUserProperty& property, EventStore& store);
};

}  // namespace Mirelo::Events
