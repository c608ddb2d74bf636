// Event::ToString and the values an event carries.
#include "foundation/events/event.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "foundation/events/analytics_event.h"
#include "foundation/events/analytics_user_property.h"
#include "foundation/events/event_names.h"

namespace Mirelo::Events {
namespace {

// Takes the first choice for a value's text, its own ToString.
struct Described {
    std::string ToString() const { return "described"; }
};
// Has neither ToString nor operator<<, so its text falls through to the full type name.
struct Plain {};

TEST(Event, ToStringShowsNameContextAndArgs) {
    struct Case {
        Event event;
        std::string text;
    };
    // The rows cover the different sources of text. The int 2 is streamed, while true becomes
    // "True" because bool is tested before operator<<, which would print 1. A nullptr context
    // counts as no value and gives empty text after "context = ".
    const Case cases[] = {
        {{EventNames::SceneDidChange, nullptr, {}},
         "Event { name = SceneDidChange, context = , args = [] }"},
        {{EventNames::UIComponentStateDidChange, std::string("button"), {int32_t{2}}},
         "Event { name = UIComponentStateDidChange, context = button, args = [2] }"},
        {{EventNames::AnalyticsLogEvent,
          nullptr,
          {AnalyticsEvent("page_view", {{"page_name", "chest"}})}},
         "Event { name = AnalyticsLogEvent, context = , args = [AnalyticsEvent { name = "
         "page_view, parameters = {\"page_name\":\"chest\"} }] }"},
        {{EventName("Custom"),
          Described{},
          {true, "text", Plain{}, AnalyticsUserProperty("a", "1")}},
         "Event { name = Custom, context = described, args = [True, text, "
         "Mirelo.Events.(anonymous namespace).Plain, AnalyticsUserProperty { name = a, value = 1 "
         "}] }"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.event.ToString(), c.text);
}

TEST(EventValue, GivesTheTypedValueBack) {
    AnalyticsEvent original("reward_get", {{"amount", 3}});
    EventValue value(original);
    // An assert and not an expect, since the next line dereferences the result.
    ASSERT_NE(value.As<AnalyticsEvent>(), nullptr);
    EXPECT_EQ(value.As<AnalyticsEvent>()->parameters.at("amount"), 3);
    EXPECT_EQ(value.As<AnalyticsUserProperty>(), nullptr);

    // A literal converts to const char*, so StoredType picks std::string; asking for const char*
    // would give null.
    EXPECT_NE(EventValue("literal").As<std::string>(), nullptr) << "text is kept as a string";
    EXPECT_EQ(EventValue(int32_t{5}).As<int64_t>(), nullptr) << "the type must match exactly";
    EXPECT_FALSE(EventValue().HasValue());
    // The nullptr constructor stores nothing, so this equals the default and is not a value of
    // type nullptr_t.
    EXPECT_FALSE(EventValue(nullptr).HasValue());
}

}  // namespace
}  // namespace Mirelo::Events
