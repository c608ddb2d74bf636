// The main-thread hop: ObserveOnMainThread, SubscribeOnMainThread and
// Scheduler::PostToMainThread always defer to the frame loop's queue.
#include <gtest/gtest.h>

#include <thread>

#include "platform/engine/runtime.h"
#include "platform/rx/rx.h"
#include "platform/rx/test_recorder.h"

namespace Rx {
namespace {

using Testing::Events;
using Testing::Recorder;

// Member order matters: the runtime is given the address of clock, and loop refers into the
// runtime. Members are built from top to bottom and destroyed in reverse, so the clock outlives
// the runtime.
struct MainThread : ::testing::Test {
    Engine::ManualClock clock;
    Engine::Runtime rt{{.clock = &clock}};
    Engine::FrameLoop& loop = rt.loop();
};

TEST_F(MainThread, ValuePushedOnTheMainThreadIsSeenAtTheNextDrainNotBefore) {
    Subject<int> source;
    Recorder<int> r;
    r.SubscribeTo(source.ObserveOnMainThread());
    source.OnNext(1);
    EXPECT_TRUE(r.events().empty());
    // Before the queue phase of the frame, still nothing.
    bool seenBeforeDrain = true;
    // Samples the recorder in the Render phase, ahead of the queue drain in the same frame. The
    // flag starts as true, so the test also fails if the hook never runs.
    auto hook = loop.AddHook(Engine::Phase::Render, [&] { seenBeforeDrain = !r.events().empty(); });
    loop.Frame(0.016);
    EXPECT_FALSE(seenBeforeDrain);
    EXPECT_EQ(r.events(), (Events{"1"}));
}

TEST_F(MainThread, EventsFromAWorkerArriveOnTheMainThreadInOrder) {
    Subject<int> source;
    std::vector<int> values;
    bool offMain = false, completed = false;
    source.ObserveOnMainThread().Subscribe(
        [&](int v) {
            values.push_back(v);
            // Stays true once set, so a single value on the wrong thread is enough to fail the
            // check at the end.
            offMain |= !loop.IsMainThread();
        },
        [&] { completed = true; });
    // The join puts all 100 values and the completion in the queue before the frame starts. It
    // also means the worker has ended before this thread reads the results.
    std::thread([&] {
        for (int i = 0; i < 100; ++i)
            source.OnNext(i);
        source.OnCompleted();
    }).join();
    EXPECT_TRUE(values.empty());
    loop.Frame(0.016);
    ASSERT_EQ(values.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(values[i], i);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(offMain);
}

TEST_F(MainThread, DisposingBeforeTheDrainDeliversNothing) {
    Subject<int> source;
    Recorder<int> r;
    auto d = r.SubscribeTo(source.ObserveOnMainThread());
    source.OnNext(1);
    // The value is already queued here, so disposal has to stop pending deliveries as well as
    // later ones.
    d.Dispose();
    loop.Frame(0.016);
    EXPECT_TRUE(r.events().empty());
}

TEST_F(MainThread, SubscribeOnMainThreadSubscribesAtTheDrain) {
    int subscribedAt = -1;
    bool onMain = false;
    auto stream = Defer([&] {
        // Runs when the stream is really subscribed; -1 means that has not happened yet.
        subscribedAt = static_cast<int>(loop.frameCount());
        onMain = loop.IsMainThread();
        return Return(1);
    });
    Recorder<int> r;
    // One subscription is requested from a worker and one from the main thread, and both must wait
    // for the drain. The single frame then yields two full runs, "1", "C" twice, with the frame
    // count reading 1.
    std::thread([&] { r.SubscribeTo(stream.SubscribeOnMainThread()); }).join();
    r.SubscribeTo(stream.SubscribeOnMainThread());
    EXPECT_EQ(subscribedAt, -1);
    loop.Frame(0.016);
    EXPECT_EQ(subscribedAt, 1);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(r.events(), (Events{"1", "C", "1", "C"}));

    subscribedAt = -1;
    // Disposed before the drain, so the queued subscribe must be dropped and the factory must not
    // run again.
    stream.SubscribeOnMainThread().Subscribe().Dispose();
    loop.Frame(0.016);
    EXPECT_EQ(subscribedAt, -1);
}

TEST_F(MainThread, PostToMainThreadDefersAndCanBeCancelled) {
    std::vector<std::string> ran;
    Scheduler::PostToMainThread([&] { ran.push_back("a"); });
    Scheduler::PostToMainThread([&] { ran.push_back("cancelled"); }).Dispose();
    EXPECT_TRUE(ran.empty());
    loop.Frame(0.016);
    EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
}

TEST(MainThreadLifetime, PendingWorkGoesWithTheRuntime) {
    // Watches a token that the handlers below capture. It expires only when each closure holding a
    // copy is destroyed, which shows that nothing leaks. The source is declared outside the block
    // so that it outlives the runtime.
    std::weak_ptr<int> watch;
    Subject<int> source;
    {
        Engine::ManualClock clock;
        Engine::Runtime rt({.clock = &clock});
        auto token = std::make_shared<int>(0);
        watch = token;
        source.ObserveOnMainThread().Subscribe([token](int) {});
        Rx::Timer(5.0).Subscribe([token](int64_t) {});
        // No frame follows, so this value is still waiting when the runtime is destroyed.
        source.OnNext(1);
    }
    // The runtime is gone: pushing more does nothing and holds nothing.
    source.OnNext(2);
    source.Dispose();
    EXPECT_TRUE(watch.expired());
}

TEST_F(MainThread, ValuesOfAFlatMapThatCompletesAtOnceStillArrive) {
    Subject<int> source;
    Recorder<int> r;
    r.SubscribeTo(source.SelectMany([](int v) { return Return(v * 10); }).ObserveOnMainThread());
    source.OnNext(1);
    // The source ends before any frame has run, so both the value and the completion depend on the
    // queue: 1 becomes 10, then "C".
    source.OnCompleted();
    loop.Frame(0.016);
    EXPECT_EQ(r.events(), (Events{"10", "C"}));

    Recorder<int> once;
    // The same check with a source that ends by itself, with no later push from the test: 2
    // becomes 3, and both events must still arrive at the next frame.
    once.SubscribeTo(Return(2).SelectMany([](int v) { return Return(v + 1); }).ObserveOnMainThread());
    loop.Frame(0.016);
    EXPECT_EQ(once.events(), (Events{"3", "C"}));
}

}  // namespace
}  // namespace Rx
