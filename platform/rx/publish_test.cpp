// Sharing a stream: Publish, Connect, RefCount, and a shared request that is
// retried.
#include <gtest/gtest.h>

#include "platform/engine/runtime.h"
#include "platform/rx/rx.h"
#include "platform/rx/test_recorder.h"

namespace Rx {
namespace {

using Testing::Events;
using Testing::Recorder;

// A cold source that counts its subscriptions and lets the test push to the
// latest one, like a request whose answer comes later.
struct Exchanges {
    // Counts subscriptions, while left counts releases. The difference tells a test how many
    // exchanges are still running.
    int started = 0;
    int left = 0;
    // Entries are not removed when an exchange ends; the last one belongs to the newest
    // subscription.
    std::vector<Observer<std::string>> open;

    Observable<std::string> Stream() {
        // The lambdas capture this, so the Exchanges object must outlive the stream and its
        // subscriptions and must not be moved.
        return Create<std::string>([this](const Observer<std::string>& o) {
            ++started;
            open.push_back(o);
            return Disposable::Create([this] { ++left; });
        });
    }
    void Answer(const std::string& payload) {
        // Must be a copy taken once. OnNext can make a retry subscribe again, which pushes to
        // open: a reference might dangle, and a second call to back() would complete the new
        // exchange instead of this one.
        auto o = open.back();
        o.OnNext(payload);
        o.OnCompleted();
    }
};

TEST(Publish, ConnectStartsTheSourceOnceForAllSubscribers) {
    Exchanges source;
    auto hot = source.Stream().Publish();
    Recorder<std::string> a, b;
    a.SubscribeTo(hot);
    b.SubscribeTo(hot);
    EXPECT_EQ(source.started, 0);
    auto connection = hot.Connect();
    // Connecting while connected returns the existing connection, so started stays at 1 on the
    // next line.
    EXPECT_TRUE(connection == hot.Connect());
    EXPECT_EQ(source.started, 1);
    source.open.back().OnNext("x");
    EXPECT_EQ(a.events(), (Events{"x"}));
    EXPECT_EQ(b.events(), (Events{"x"}));

    connection.Dispose();
    EXPECT_EQ(source.left, 1);
    // Subscribers stay for the next connection.
    hot.Connect();
    EXPECT_EQ(source.started, 2);
    source.open.back().OnNext("y");
    EXPECT_EQ(a.events(), (Events{"x", "y"}));
}

// With two subscribers the source is started once. Disposing the first leaves it running (left is
// 0), and disposing the second releases it (left is 1). The later "z" must reach only the new
// subscriber.
TEST(RefCount, ConnectsForTheFirstAndDisconnectsAfterTheLast) {
    Exchanges source;
    auto shared = source.Stream().Share();
    Recorder<std::string> a, b;
    auto da = a.SubscribeTo(shared);
    auto db = b.SubscribeTo(shared);
    EXPECT_EQ(source.started, 1);
    source.open.back().OnNext("x");
    da.Dispose();
    EXPECT_EQ(source.left, 0);
    db.Dispose();
    EXPECT_EQ(source.left, 1);

    // The next subscriber reconnects: a new exchange.
    Recorder<std::string> c;
    c.SubscribeTo(shared);
    EXPECT_EQ(source.started, 2);
    source.Answer("z");
    EXPECT_EQ(a.events(), (Events{"x"}));
    EXPECT_EQ(b.events(), (Events{"x"}));
    EXPECT_EQ(c.events(), (Events{"z", "C"}));
}

TEST(RefCount, SubscriberAfterTheSourceEndedStartsANewConnection) {
    Exchanges source;
    auto shared = source.Stream().Share();
    Recorder<std::string> first, second;
    first.SubscribeTo(shared);
    // Completing the source has to reset the shared stream, otherwise the second subscriber would
    // get the old end instead of an exchange of its own.
    source.Answer("one");
    second.SubscribeTo(shared);
    EXPECT_EQ(source.started, 2);
    source.Answer("two");
    EXPECT_EQ(first.events(), (Events{"one", "C"}));
    EXPECT_EQ(second.events(), (Events{"two", "C"}));
}

TEST(RefCount, RetryOfASharedRequestStartsANewExchangeForEachAttempt) {
    Exchanges source;
    auto shared = source.Stream().Share();
    auto call = shared
                    .Select([](const std::string& body) {
                        if (body == "unreachable")
                            throw std::runtime_error("No network connection");
                        return body;
                    })
                    .Retry(3);
    Recorder<std::string> r;
    r.SubscribeTo(call);
    EXPECT_EQ(source.started, 1);
    // The answer fails inside its own delivery; the retry re-subscribes from
    // there and must find the old exchange left.
    source.Answer("unreachable");
    EXPECT_EQ(source.started, 2);
    source.Answer("unreachable");
    EXPECT_EQ(source.started, 3);
    // The third failure uses up Retry(3), so started stays at 3 and the error passes on. The two
    // earlier errors must not be recorded.
    source.Answer("unreachable");
    EXPECT_EQ(source.started, 3);
    EXPECT_EQ(r.events(), (Events{"E:No network connection"}));
}

TEST(RefCount, TimedOutAttemptLeavesItsExchangeAndTheRetryStartsAnother) {
    // Declared before the runtime, which keeps a pointer to it, so that it is destroyed later.
    Engine::ManualClock clock;
    Engine::Runtime rt({.clock = &clock});
    Exchanges source;
    auto shared = source.Stream().Share();
    Recorder<std::string> r;
    r.SubscribeTo(shared.Timeout(1.0).Retry(2));
    // Four frames of 0.25 make 1.0 second, exactly the timeout. The first attempt is then left and
    // the second has just begun, with its own full second ahead.
    rt.loop().RunFrames(4, 0.25);
    EXPECT_EQ(source.started, 2);
    EXPECT_EQ(source.left, 1);
    source.Answer("late but in time for the second");
    EXPECT_EQ(r.events(), (Events{"late but in time for the second", "C"}));
}

TEST(RefCount, SubscribersAttachedTogetherShareOneExchange) {
    Exchanges source;
    auto shared = source.Stream().Share();
    Recorder<std::string> a, b;
    a.SubscribeTo(shared);
    b.SubscribeTo(shared);
    source.Answer("both");
    EXPECT_EQ(source.started, 1);
    EXPECT_EQ(a.events(), (Events{"both", "C"}));
    EXPECT_EQ(b.events(), (Events{"both", "C"}));
}

}  // namespace
}  // namespace Rx
