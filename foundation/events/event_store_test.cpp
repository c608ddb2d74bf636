// The event bus: duplicate subscriptions, delivery to a snapshot, cancelling
// during a publish, the stream form, and use from several threads at once.
#include "foundation/events/event_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/events/event_names.h"
#include "foundation/events/event_store_reactive_extensions.h"
#include "foundation/events/i_publisher.h"
#include "platform/engine/log.h"
#include "platform/rx/observer.h"

namespace Mirelo::Events {
namespace {

// Notes what it receives and runs an optional action inside Receive.
struct Listener final : ISubscriber {
    explicit Listener(std::string label, std::vector<std::string>* log = nullptr)
        : label(std::move(label)), log(log) {}
    void Receive(const Event& event) override {
        // Counted before the action runs, so an onReceive that reads the count already finds this
        // event included.
        ++received;
        if (log) log->push_back(label + ":" + event.name.value);
        if (onReceive) onReceive(event);
    }
    std::string label;
    // Not owned and not locked: a listener with a log must receive on one thread at a time, so the
    // threaded test passes none.
    std::vector<std::string>* log;
    // Atomic because the threaded test delivers to one listener from four publishing threads.
    std::atomic<int> received{0};
    // Nothing guards the function object, so it is set before the publish that may call it.
    std::function<void(const Event&)> onReceive;
};

// Subscribers equal by their key, not by identity.
struct Keyed final : ISubscriber {
    explicit Keyed(int key) : key(key) {}
    void Receive(const Event&) override { ++received; }
    bool Equals(const ISubscriber& other) const override {
        auto* o = dynamic_cast<const Keyed*>(&other);
        // A subscriber of another type casts to null and is therefore unequal.
        return o && o->key == key;
    }
    // Hashes the same key that Equals compares, so equal subscribers have equal hashes.
    size_t Hash() const override { return std::hash<int>()(key); }
    int key;
    int received = 0;
};

Event Named(const EventName& name) {
    return Event{name, nullptr, {}};
}

// The refused duplicate must add no delivery: two publishes under two names give 2, where a second
// registration under SceneWillChange would make it 3.
TEST(EventStore, ASubscriberIsSubscribedOncePerName) {
    EventStore store;
    auto listener = std::make_shared<Listener>("l");
    EXPECT_NE(store.Subscribe(listener, EventNames::SceneWillChange), nullptr);
    EXPECT_EQ(store.Subscribe(listener, EventNames::SceneWillChange), nullptr);
    EXPECT_NE(store.Subscribe(listener, EventNames::SceneDidChange), nullptr);
    store.Publish(Named(EventNames::SceneWillChange));
    store.Publish(Named(EventNames::SceneDidChange));
    EXPECT_EQ(listener->received, 2);

    // The subscriber's own equality decides what "the same" is.
    auto a = std::make_shared<Keyed>(1), b = std::make_shared<Keyed>(1);
    EXPECT_NE(store.Subscribe(a, EventNames::IslandDidChange), nullptr);
    EXPECT_EQ(store.Subscribe(b, EventNames::IslandDidChange), nullptr);
}

// The log has five entries. The first publish reaches first and second, the next only second
// because first was cancelled. Subscribing first again puts it at the end of the order, so the
// last publish logs second before first.
TEST(EventStore, DeliversInSubscriptionOrderAndACancelledOneMayComeBack) {
    EventStore store;
    std::vector<std::string> log;
    auto first = std::make_shared<Listener>("first", &log);
    auto second = std::make_shared<Listener>("second", &log);
    auto s1 = store.Subscribe(first, EventNames::ButtonDidClick);
    store.Subscribe(second, EventNames::ButtonDidClick);
    store.Publish(Named(EventNames::ButtonDidClick));
    s1->Cancel();
    // Cancel only clears the subscription; the store still counts it until a publish under this
    // name drops it, which takes the count from 2 to 1.
    EXPECT_EQ(store.SubscriptionCount(EventNames::ButtonDidClick), 2u)
        << "kept until the next publish";
    store.Publish(Named(EventNames::ButtonDidClick));
    EXPECT_EQ(store.SubscriptionCount(EventNames::ButtonDidClick), 1u);
    EXPECT_NE(store.Subscribe(first, EventNames::ButtonDidClick), nullptr)
        << "a cancelled subscription equals nothing";
    store.Publish(Named(EventNames::ButtonDidClick));
    EXPECT_EQ(log, (std::vector<std::string>{"first:ButtonDidClick", "second:ButtonDidClick",
                                             "second:ButtonDidClick", "second:ButtonDidClick",
                                             "first:ButtonDidClick"}));
}

// Killer subscribes first and so runs first. In publish one it cancels victim before victim's
// turn, then self receives once and cancels itself. In publish two only killer is left, which
// brings its count to 2.
TEST(EventStore, CancellingDuringAPublishStopsDeliveryAtOnce) {
    EventStore store;
    auto self = std::make_shared<Listener>("self");
    auto victim = std::make_shared<Listener>("victim");
    auto killer = std::make_shared<Listener>("killer");
    // Declared before the lambdas that capture them by reference and filled in before the first
    // publish. Holding them here also keeps victimSub valid for killer's second Cancel, which
    // finds the subscriber already cleared and changes nothing more.
    std::shared_ptr<Subscription> selfSub, victimSub;
    self->onReceive = [&](const Event&) { selfSub->Cancel(); };
    killer->onReceive = [&](const Event&) { victimSub->Cancel(); };
    store.Subscribe(killer, EventNames::SceneDidChange);
    selfSub = store.Subscribe(self, EventNames::SceneDidChange);
    victimSub = store.Subscribe(victim, EventNames::SceneDidChange);

    store.Publish(Named(EventNames::SceneDidChange));
    store.Publish(Named(EventNames::SceneDidChange));
    EXPECT_EQ(self->received, 1) << "gets the event it cancelled in, and no later one";
    EXPECT_EQ(victim->received, 0) << "cancelled by an earlier receiver of the same publish";
    EXPECT_EQ(killer->received, 2);
}

TEST(EventStore, ASubscriptionMadeDuringAPublishGetsTheNextOne) {
    EventStore store;
    auto late = std::make_shared<Listener>("late");
    auto host = std::make_shared<Listener>("host");
    // Runs in both publishes. The first call registers late, too late for the delivery under way;
    // the second is refused as a duplicate, so late is still delivered to once per publish and
    // ends at 1.
    host->onReceive = [&](const Event&) { store.Subscribe(late, EventNames::SceneDidChange); };
    store.Subscribe(host, EventNames::SceneDidChange);
    store.Publish(Named(EventNames::SceneDidChange));
    EXPECT_EQ(late->received, 0);
    store.Publish(Named(EventNames::SceneDidChange));
    EXPECT_EQ(late->received, 1);
}

// Neither a publish without subscribers nor a null subscriber may leave anything registered under
// the name.
TEST(EventStore, PublishingANameNobodySubscribedCreatesNothing) {
    EventStore store;
    store.Publish(Named(EventNames::IslandWillChange));
    EXPECT_FALSE(store.HasSubscriptions(EventNames::IslandWillChange));
    EXPECT_EQ(store.Subscribe(nullptr, EventNames::IslandWillChange), nullptr);
    EXPECT_FALSE(store.HasSubscriptions(EventNames::IslandWillChange));
}

// The adapters keep identity as their equality, so two subscriptions of one stream count as 2 and
// not as a duplicate. After the first publish both counters are 1; the SceneWillChange event
// reaches neither, and with the first disposed only b moves on to 2.
TEST(SubscribeEvent, EachSubscriptionHasItsOwnBusSubscriber) {
    auto store = std::make_shared<EventStore>();
    auto stream = EventStoreReactiveExtensions::SubscribeEvent(store, EventNames::SceneDidChange);
    int a = 0, b = 0;
    auto da = stream.Subscribe([&](const Event&) { ++a; });
    auto db = stream.Subscribe([&](const Event&) { ++b; });
    EXPECT_EQ(store->SubscriptionCount(EventNames::SceneDidChange), 2u);
    store->Publish(Named(EventNames::SceneDidChange));
    store->Publish(Named(EventNames::SceneWillChange));
    da.Dispose();
    store->Publish(Named(EventNames::SceneDidChange));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    db.Dispose();
    // Disposing only cancels; this publish is what makes the store drop both subscriptions and
    // brings the count to 0.
    store->Publish(Named(EventNames::SceneDidChange));
    EXPECT_EQ(store->SubscriptionCount(EventNames::SceneDidChange), 0u);
}

TEST(SubscribeEvent, DisposingCompletesTheObserverAndIgnoresLaterEvents) {
    EventStore store;
    struct Observer final : ::Rx::IObserver<Event> {
        void OnNext(const Event&) override { ++values; }
        void OnError(const ::Rx::Error&) override {}
        void OnCompleted() override { ++completions; }
        int values = 0, completions = 0;
    };
    auto observer = std::make_shared<Observer>();
    // SubscribeRaw attaches the observer directly. Behind Subscribe it would already have stopped
    // when disposing sends the completion, and completions would stay 0.
    auto d = EventStoreReactiveExtensions::SubscribeEvent(store, EventNames::SceneWillChange)
                 .SubscribeRaw(::Rx::Observer<Event>(observer));
    store.Publish(Named(EventNames::SceneWillChange));
    d.Dispose();
    store.Publish(Named(EventNames::SceneWillChange));
    EXPECT_EQ(observer->values, 1);
    EXPECT_EQ(observer->completions, 1);
}

TEST(IPublisherExtensions, PostPublishesABareEventAboutThePublisher) {
    struct Publisher final : IPublisher {
        EventStore* store = nullptr;
        EventStore* eventStore() const override { return store; }
    };
    EventStore store;
    Event seen;
    auto listener = std::make_shared<Listener>("l");
    listener->onReceive = [&](const Event& e) { seen = e; };
    store.Subscribe(listener, EventNames::ButtonDidClick);
    Publisher publisher;
    publisher.store = &store;
    IPublisherExtensions::Post(publisher, EventNames::ButtonDidClick);
    // The context holds the pointer as an IPublisher*, and As matches the type exactly, so asking
    // for Publisher* would give null. As returns a pointer to the stored pointer, hence the extra
    // dereference below.
    ASSERT_NE(seen.context.As<IPublisher*>(), nullptr);
    EXPECT_EQ(*seen.context.As<IPublisher*>(), &publisher);
    EXPECT_TRUE(seen.args.empty());

    Engine::LogCapture log;
    // Without a bus the post must only log: the listener stays at the 1 event from before, and the
    // warning names the event that was not sent.
    publisher.store = nullptr;
    IPublisherExtensions::Post(publisher, EventNames::ButtonDidClick);
    EXPECT_EQ(listener->received, 1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "ButtonDidClick"));
}

// Four threads publish under one name while two others subscribe and cancel;
// receivers subscribe and publish from inside Receive. Run under the
// sanitizers, it must be clean and must not deadlock.
TEST(EventStore, IsSafeToUseFromSeveralThreadsAtOnce) {
    // The threads capture these locals by reference, so all six must be joined before the test
    // returns.
    EventStore store;
    const EventName& name = EventNames::ScheduleInhabitantAppear;
    auto steady = std::make_shared<Listener>("steady");
    auto nested = std::make_shared<Listener>("nested");
    // Caps the nested work. fetch_add returns the old value, so exactly the deliveries that see 0
    // to 99 go on, 100 in all, whichever threads they run on.
    std::atomic<int> nestedPublishes{0};
    nested->onReceive = [&](const Event& e) {
        // Re-entrant use of the bus from a receiver.
        if (e.name == name && nestedPublishes.fetch_add(1) < 100) {
            // Published before the subscribe, so this event goes only to inner listeners added by
            // earlier deliveries. Those are never cancelled, and the list under IslandDidChange
            // grows to 100.
            store.Publish(Named(EventNames::IslandDidChange));
            store.Subscribe(std::make_shared<Listener>("inner"), EventNames::IslandDidChange);
        }
    };
    store.Subscribe(steady, name);
    store.Subscribe(nested, name);

    constexpr int kPublishes = 2000;
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kPublishes; ++i)
                store.Publish(Named(name));
        });
    std::atomic<int> churned{0};
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&] {
            while (!stop.load()) {
                // A new listener equals no other, so Subscribe does not refuse it as a duplicate
                // and sub can be used without a null check.
                auto sub = store.Subscribe(std::make_shared<Listener>("churn"), name);
                sub->Cancel();
                churned.fetch_add(1);
            }
        });
    // Indices 0 to 3 are the publishers, 4 and 5 the churning threads. The publishers are joined
    // first so that subscribing and cancelling can go on for as long as they publish; only then is
    // stop set, without which the last two joins would wait forever.
    for (int t = 0; t < 4; ++t)
        threads[t].join();
    stop.store(true);
    threads[4].join();
    threads[5].join();

    // 4 threads times 2000 publishes is 8000. Checked before the extra publish below, which would
    // add one more.
    EXPECT_EQ(steady->received, 4 * kPublishes) << "a steady subscriber misses nothing";
    EXPECT_GT(churned.load(), 0);
    // Subscriptions cancelled after the last threaded publish are still held, so one more publish
    // drops them and leaves steady and nested.
    store.Publish(Named(name));
    EXPECT_EQ(store.SubscriptionCount(name), 2u) << "every churned subscription was dropped";
}

}  // namespace
}  // namespace Mirelo::Events
