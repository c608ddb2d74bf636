// Streams to and from tasks and routines.
#include <gtest/gtest.h>

#include <thread>

#include "platform/engine/runtime.h"
#include "platform/rx/routine_conversions.h"
#include "platform/rx/rx.h"
#include "platform/rx/task_conversions.h"
#include "platform/rx/test_recorder.h"

namespace Rx {
namespace {

using Testing::Collect;
using Testing::Events;
using Testing::Recorder;

TEST(FromTask, GivesTheValueOfACompletedTask) {
    EXPECT_EQ(Collect(FromTask(Async::Task<int>::FromResult(4))), (Events{"4", "C"}));
    // A Task<void> has no value to give, so the stream carries a unit, recorded as "()", before it
    // completes.
    EXPECT_EQ(Collect(FromTask(Async::Task<void>::CompletedTask())), (Events{"()", "C"}));
    EXPECT_EQ(Collect(FromTask(Async::Task<int>::FromException(
                  std::make_exception_ptr(std::runtime_error("f"))))),
              (Events{"E:f"}));
    EXPECT_EQ(Collect(FromTask(Async::Task<int>())), (Events{"E:Rx::FromTask: the task is empty"}));
}

TEST(FromTask, GivesTheValueWhenTheTaskCompletesOnAnotherThread) {
    Async::TaskCompletionSource<std::string> tcs;
    Recorder<std::string> r, disposedEarly;
    r.SubscribeTo(FromTask(tcs.task()));
    // Disposed while the task is still pending, so the later result must not reach this recorder.
    disposedEarly.SubscribeTo(FromTask(tcs.task())).Dispose();
    EXPECT_TRUE(r.events().empty());
    // No frame loop runs here: the value has to arrive as part of the completion itself, which
    // join() guarantees has finished before the events are read.
    std::thread([&] { tcs.SetResult("answer"); }).join();
    EXPECT_EQ(r.events(), (Events{"answer", "C"}));
    EXPECT_TRUE(disposedEarly.events().empty());
}

TEST(ToTask, CompletesWithTheLastValue) {
    Subject<int> s;
    auto task = ToTask(s.AsObservable());
    s.OnNext(1);
    s.OnNext(2);
    EXPECT_FALSE(task.IsCompleted());
    s.OnCompleted();
    EXPECT_EQ(task.Result(), 2);
    // First() ends the stream at 5, so 6 never becomes the last value.
    EXPECT_EQ(ToTask(Return(5).Concat(Return(6)).First()).Result(), 5);
}

TEST(ToTask, FaultsWithTheErrorOrWhenThereIsNoValue) {
    auto failed = ToTask(Throw<int>(std::runtime_error("nope")));
    EXPECT_THROW(failed.Result(), std::runtime_error);
    auto empty = ToTask(Empty<int>());
    EXPECT_THROW(empty.Result(), NoElementsException);
}

TEST(ToTask, FaultsWhenTheSourceGoesAwayWithoutEnding) {
    // Declared outside the block so that it outlives the subject. The subject's destructor lets
    // its observers go without an end event, and the task must then fault instead of staying
    // pending forever.
    Async::Task<int> task;
    {
        Subject<int> s;
        task = ToTask(s.AsObservable());
    }
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_THROW(task.Result(), Async::BrokenPromiseError);
}

// The clock is declared before the runtime because members are built in order and the runtime is
// given the clock's address.
struct Routines : ::testing::Test {
    Engine::ManualClock clock;
    Engine::Runtime rt{{.clock = &clock}};
    Engine::FrameLoop& loop = rt.loop();
};

// Runs in three pieces split by the two yields. The log is held by reference across them, so it
// must outlive the routine.
Async::Routine TwoFrames(std::vector<std::string>& log) {
    log.push_back("start");
    co_yield Async::NextFrame{};
    log.push_back("middle");
    co_yield Async::NextFrame{};
    log.push_back("end");
}

TEST_F(Routines, FromRoutineGivesUnitWhenTheRoutineEnds) {
    std::vector<std::string> log;
    Recorder<Unit> r;
    r.SubscribeTo(FromRoutine([&] { return TwoFrames(log); }));
    // The first piece runs inside the subscription, before any frame.
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    loop.Frame(0.016);
    // One frame only gets the routine to "middle"; nothing is published until it has ended.
    EXPECT_TRUE(r.events().empty());
    loop.Frame(0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "middle", "end"}));
    EXPECT_EQ(r.events(), (Events{"()", "C"}));
}

TEST_F(Routines, DisposingStopsTheRoutine) {
    std::vector<std::string> log;
    auto d = FromRoutine([&] { return TwoFrames(log); }).Subscribe();
    // The routine is waiting at its first yield here, so "middle" and "end" must never be logged.
    d.Dispose();
    loop.RunFrames(3, 0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
}

TEST_F(Routines, RoutineThatThrowsFailsTheStream) {
    auto failing = []() -> Async::Routine {
        co_yield Async::NextFrame{};
        // Thrown after a yield, so the exception comes up during a frame and not inside the
        // subscribe call.
        throw std::runtime_error("routine failed");
    };
    Recorder<Unit> r;
    r.SubscribeTo(FromRoutine(failing));
    loop.Frame(0.016);
    EXPECT_EQ(r.events(), (Events{"E:routine failed"}));
}

TEST_F(Routines, SubscribedOffTheMainThreadStartsAtTheQueueDrain) {
    std::vector<std::string> log;
    Recorder<Unit> r;
    // The thread has been joined before the log is checked, so an empty log shows that subscribing
    // there did not start the routine.
    std::thread([&] { r.SubscribeTo(FromRoutine([&] { return TwoFrames(log); })); }).join();
    EXPECT_TRUE(log.empty());
    loop.RunFrames(3, 0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "middle", "end"}));
    EXPECT_EQ(r.events(), (Events{"()", "C"}));
}

TEST_F(Routines, FromRoutineWithAnObserverPublishesItsValues) {
    // The routine publishes values but never calls OnCompleted: the "C" expected below comes from
    // the routine's own end.
    auto counting = [](Observer<int> o) -> Async::Routine {
        for (int i = 1; i <= 3; ++i) {
            o.OnNext(i);
            co_yield Async::WaitForSeconds{0.5};
        }
    };
    Recorder<int> r;
    r.SubscribeTo(FromRoutine<int>(counting));
    EXPECT_EQ(r.events(), (Events{"1"}));
    // Ten frames of 0.25 s make 2.5 s, enough for the three waits of 0.5 s (1.5 s) that the
    // routine goes through before it ends.
    loop.RunFrames(10, 0.25);
    EXPECT_EQ(r.events(), (Events{"1", "2", "3", "C"}));
}

TEST_F(Routines, ToRoutineWaitsForTheStreamToEndAndThrowsItsError) {
    auto done = Async::RoutineToTask(ToRoutine(Rx::Timer(1.0)));
    // Three frames reach 0.75 s, short of the one-second timer; the two after them reach 1.25 s.
    loop.RunFrames(3, 0.25);
    EXPECT_FALSE(done.IsCompleted());
    loop.RunFrames(2, 0.25);
    EXPECT_TRUE(done.IsSucceeded());

    auto failed = Async::RoutineToTask(ToRoutine(Throw<int>(std::runtime_error("stream failed"))));
    // Throw fails as soon as it is subscribed, so the task is already faulted without a frame
    // being run.
    ASSERT_TRUE(failed.IsCompleted());
    EXPECT_THROW(failed.Result(), std::runtime_error);
}

TEST_F(Routines, StoppingToRoutineDisposesItsSubscription) {
    Subject<int> s;
    auto& runner = Async::RoutineRunner::Current();
    auto handle = runner.Start(ToRoutine(s.AsObservable()));
    EXPECT_TRUE(s.HasObservers());
    runner.Stop(handle);
    // The frame gives the stopped routine time to be let go, so the test does not demand that Stop
    // itself releases the subscription.
    loop.Frame(0.016);
    EXPECT_FALSE(s.HasObservers());
}

}  // namespace
}  // namespace Rx
