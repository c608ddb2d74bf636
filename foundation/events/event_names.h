// EventNames: the bus names the module publishes under; each name's text is
// its own identifier.
//
//   NewKeyAnimationDidComplete   home screen entered its new-key state
//   ButtonDidClick               a button completed a click; context: the button
//   UIComponentStateDidChange    a component's animator reached a state;
//                                context: the component, args: [state (int32_t)]
//   AnalyticsLogEvent            args: [AnalyticsEvent]
//   AnalyticsUpdateUserProperty  args: [AnalyticsUserProperty]
//   SceneWillChange, SceneDidChange, IslandWillChange, IslandDidChange
//   ScheduleInhabitantAppear     context: the inhabitant's unlock record
#pragma once

#include "foundation/events/event_name.h"

namespace Mirelo::Events {

struct EventNames {
    EventNames() = delete;

    static inline const EventName NewKeyAnimationDidComplete{"NewKeyAnimationDidComplete"};
    static inline const EventName ButtonDidClick{"ButtonDidClick"};
    static inline const EventName UIComponentStateDidChange{"UIComponentStateDidChange"};
    static inline const EventName AnalyticsLogEvent{"AnalyticsLogEvent"};
    static inline const EventName AnalyticsUpdateUserProperty{"AnalyticsUpdateUserProperty"};
    static inline const EventName SceneWillChange{"SceneWillChange"};
    static inline const EventName SceneDidChange{"SceneDidChange"};
    static inline const EventName IslandWillChange{"IslandWillChange"};
    static inline const EventName IslandDidChange{"IslandDidChange"};
    static inline const EventName ScheduleInhabitantAppear{"ScheduleInhabitantAppear"};
};

}  // namespace Mirelo::Events
