// Analytics records on the bus: Log and Set publish them as the one argument
// of their fixed names; Log without a store goes to the shared store.
#include "foundation/events/analytics_event.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "foundation/events/analytics_event_extension.h"
#include "foundation/events/analytics_user_property_extension.h"
#include "foundation/events/event_names.h"
#include "foundation/events/event_store.h"
#include "platform/engine/log.h"

namespace Mirelo::Events {
namespace {

// Keeps a copy of each event, since the reference it receives may be to a temporary that ends with
// the publish, as in Log.
struct Catcher final : ISubscriber {
    void Receive(const Event& event) override { events.push_back(event); }
    std::vector<Event> events;
};

// Two catchers on one store, each under its own name, let a test also check that nothing arrived
// under the other name.
struct AnalyticsFixture : ::testing::Test {
    std::shared_ptr<EventStore> store = std::make_shared<EventStore>();
    std::shared_ptr<Catcher> logged = std::make_shared<Catcher>();
    std::shared_ptr<Catcher> properties = std::make_shared<Catcher>();
    AnalyticsFixture() {
        store->Subscribe(logged, EventNames::AnalyticsLogEvent);
        store->Subscribe(properties, EventNames::AnalyticsUpdateUserProperty);
    }
    // The provider is process-wide and one test's provider captures the fixture, so it has to go
    // before the fixture does.
    ~AnalyticsFixture() override { AnalyticsEventExtension::SetDefaultStoreProvider(nullptr); }
};

TEST_F(AnalyticsFixture, LogPublishesTheEventAsItsOnlyArgument) {
    AnalyticsEventExtension::Log(AnalyticsEvent("page_view", {{"page_name", "chest"}}),
                                 store.get());
    // Goes through the overload that takes a name and parameters, which builds the event itself.
    AnalyticsEventExtension::Log("reward_get", {{"amount", 2}}, store.get());
    ASSERT_EQ(logged->events.size(), 2u);
    const Event& e = logged->events[0];
    EXPECT_EQ(e.name, EventNames::AnalyticsLogEvent);
    EXPECT_FALSE(e.context.HasValue());
    ASSERT_EQ(e.args.size(), 1u);
    const AnalyticsEvent* a = e.args[0].As<AnalyticsEvent>();
    // Null would mean the argument holds another type; stopping here keeps the next lines from
    // dereferencing it.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "page_view");
    EXPECT_EQ(a->parameters.at("page_name"), "chest");
    EXPECT_EQ(logged->events[1].args[0].As<AnalyticsEvent>()->parameters.at("amount"), 2);
    EXPECT_TRUE(properties->events.empty());
}

TEST_F(AnalyticsFixture, LogWithoutAStoreUsesTheSharedOneOnceProvided) {
    Engine::LogCapture log;
    // No provider is set yet, so the event is dropped and the warning carries its name; it is not
    // delivered later, as the count of 1 below shows.
    AnalyticsEventExtension::Log(AnalyticsEvent("chest_open"));
    EXPECT_TRUE(logged->events.empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "chest_open"));

    AnalyticsEventExtension::SetDefaultStoreProvider([this] { return store; });
    AnalyticsEventExtension::Log(AnalyticsEvent("chest_open"));
    ASSERT_EQ(logged->events.size(), 1u);
    EXPECT_EQ(logged->events[0].args[0].As<AnalyticsEvent>()->name, "chest_open");
}

TEST_F(AnalyticsFixture, EventsWithoutParametersStartEmptyAndStayApart) {
    // `b` exists before `a` is filled and "later" is made after, so together they would show
    // parameters shared between events in either direction.
    AnalyticsEvent a("island_complete"), b("island_build");
    EXPECT_TRUE(a.parameters.empty());
    a.parameters["filled"] = 1;
    EXPECT_TRUE(b.parameters.empty());
    EXPECT_TRUE(AnalyticsEvent::emptyParameters().empty());
    EXPECT_TRUE(AnalyticsEvent("later").parameters.empty());
}

TEST_F(AnalyticsFixture, SetPublishesTheUserPropertyAsItsOnlyArgument) {
    // Set takes the store by reference and has no shared fallback, unlike Log.
    AnalyticsUserPropertyExtension::Set(AnalyticsUserProperty("island_count", "3"), *store);
    ASSERT_EQ(properties->events.size(), 1u);
    const Event& e = properties->events[0];
    EXPECT_EQ(e.name, EventNames::AnalyticsUpdateUserProperty);
    ASSERT_EQ(e.args.size(), 1u);
    const auto* p = e.args[0].As<AnalyticsUserProperty>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name, "island_count");
    EXPECT_EQ(p->value, "3");
    EXPECT_TRUE(logged->events.empty());
}

}  // namespace
}  // namespace Mirelo::Events
