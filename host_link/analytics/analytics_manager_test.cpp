/*
 * Records are published on a real event store, and the calls that come out at the fixture's bridge
 * are compared as text. The tests cover the order of calls, a host call that throws, events
 * without a usable record, and silence once the forwarder is gone. Every test gets its own store
 * and forwarder from the fixture.
 */
#include "host_link/analytics/analytics_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/events/analytics_event.h"
#include "foundation/events/analytics_event_extension.h"
#include "foundation/events/analytics_user_property.h"
#include "foundation/events/analytics_user_property_extension.h"
#include "foundation/events/event_names.h"
#include "host_link/bridge/bridge_test_fixture.h"

namespace Mirelo::Analytics {
namespace {

using Events::AnalyticsEvent;
using Events::AnalyticsUserProperty;

struct Forwarder : Testing::BridgeFixture {
    Events::EventStore store;
    // Declared after the store, so it is built after it and destroyed before it; the forwarder
    // holds a reference to the store.
    std::unique_ptr<AnalyticsManager> analytics =
        std::make_unique<AnalyticsManager>(holder->GetHost(), store);

    // Renders each recorded call with its name and quoted arguments, so one comparison checks
    // names, arguments, count and order together.
    std::vector<std::string> HostCalls() {
        std::vector<std::string> calls;
        for (const auto& call : bridge->Calls())
            calls.push_back(call.ToString());
        return calls;
    }
};

// A later bus subscriber, to see that delivery goes on.
struct Counter : Events::ISubscriber {
    int received = 0;
    void Receive(const Events::Event&) override { ++received; }
};

TEST_F(Forwarder, EventsAndUserPropertiesReachTheHostInPublishingOrder) {
    Events::AnalyticsEventExtension::Log(AnalyticsEvent("page_view", {{"page_name", "chest"}}),
                                         &store);
    Events::AnalyticsEventExtension::Log(AnalyticsEvent("chest_open"), &store);
    Events::AnalyticsUserPropertyExtension::Set(AnalyticsUserProperty("island_count", "03"), store);
    Events::AnalyticsEventExtension::Log(
        AnalyticsEvent("reward_get", {{"amount", 3}, {"type", "gem"}}), &store);
    // The user property sits between two log events, which checks the order across both
    // subscriptions. An event without parameters arrives as an empty JSON object, the amount 3
    // stays a number, and "03" keeps its leading zero.
    EXPECT_EQ(HostCalls(),
              (std::vector<std::string>{
                  R"(logAnalyticsEvent("page_view", "{\"page_name\":\"chest\"}"))",
                  R"(logAnalyticsEvent("chest_open", "{}"))",
                  R"(setUserProperty("island_count", "03"))",
                  R"(logAnalyticsEvent("reward_get", "{\"amount\":3,\"type\":\"gem\"}"))",
              }));
    auto calls = bridge->CallsTo("logAnalyticsEvent");
    ASSERT_FALSE(calls.empty());
    // This JNI descriptor means two String parameters and a void return.
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;Ljava/lang/String;)V");
}

TEST_F(Forwarder, AFailingHostCallIsLoggedAndPublishGoesOn) {
    bridge->Fail("logAnalyticsEvent", "java.lang.IllegalStateException", "analytics off");
    auto later = std::make_shared<Counter>();
    // The fixture has already built the forwarder, so this counter subscribes behind it and sees
    // the event only if the failure did not stop delivery.
    store.Subscribe(later, Events::EventNames::AnalyticsLogEvent);

    EXPECT_NO_THROW(Events::AnalyticsEventExtension::Log(AnalyticsEvent("chest_open"), &store));
    EXPECT_EQ(later->received, 1);
    int warnings = 0;
    for (const auto& m : log.Messages())
        if (m.type == Engine::LogType::Warning &&
            m.condition.find("analytics off") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST_F(Forwarder, AnEventWithoutItsRecordIsNotForwarded) {
    // The first event has no arguments at all and the second has one of the wrong type, which
    // covers both ways FirstArgument can come up empty.
    store.Publish(Events::Event{Events::EventNames::AnalyticsLogEvent, {}, {}});
    store.Publish(Events::Event{Events::EventNames::AnalyticsUpdateUserProperty, {}, {"text"}});
    EXPECT_TRUE(HostCalls().empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "carries no AnalyticsEvent"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "carries no AnalyticsUserProperty"));
}

TEST_F(Forwarder, AFinishedForwarderForwardsNothing) {
    // Destroys only the forwarder; the store lives on and still accepts the two records published
    // below.
    analytics.reset();
    Events::AnalyticsEventExtension::Log(AnalyticsEvent("page_close"), &store);
    Events::AnalyticsUserPropertyExtension::Set(AnalyticsUserProperty("island_count", "1"), store);
    EXPECT_TRUE(HostCalls().empty());
}

}  // namespace
}  // namespace Mirelo::Analytics
