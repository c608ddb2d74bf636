// Timers and time operators, driven on the frame loop's manual clock.
#include <gtest/gtest.h>

#include <thread>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/rx/rx.h"
#include "platform/rx/test_recorder.h"

namespace Rx {
namespace {

using Testing::Events;
using Testing::Recorder;

// The members depend on their order: the runtime takes the clock's address and loop refers into
// the runtime, so the clock must be built first and destroyed last.
struct Frames : ::testing::Test {
    Engine::ManualClock clock;
    Engine::Runtime rt{{.clock = &clock}};
    Engine::FrameLoop& loop = rt.loop();
    // Frames longer than the loop's maximum step (1/3 s) count as that much
    // game time, so the tables keep to shorter ones.

    // Runs frames until `done` or `max` frames; returns the frames run.
    int RunUntil(const std::function<bool()>& done, double dt, int max) {
        // The condition is tested after each frame and not before the first, so at least one frame
        // runs when max is positive. The result counts from 1, and -1 means that the condition
        // never held.
        for (int i = 1; i <= max; ++i) {
            loop.Frame(dt);
            if (done()) return i;
        }
        return -1;
    }
    size_t PendingTimers() { return Detail::CurrentSchedulerCore()->PendingTimers(); }
};

// ---- Timer on the three clocks

struct TimerCase {
    const char* name;
    Scheduler scheduler;
    float timeScale;
    double delay;
    double frame;
    int firesAtFrame;  // -1: not within 40 frames
};

class TimerClock : public Frames, public ::testing::WithParamInterface<TimerCase> {};

// The frame number is taken inside the handler, so it names the frame that fired the timer. In
// rows that expect -1 all 40 frames run and firedAt keeps its starting value. When the timer
// fires, it gives a single 0 and then completes.
TEST_P(TimerClock, FiresWhenItsClockReachesTheDueTime) {
    const auto& c = GetParam();
    loop.SetTimeScale(c.timeScale);
    int64_t firedAt = -1;
    Events events;
    Rx::Timer(c.delay, c.scheduler)
        .Subscribe(
            [&](int64_t v) {
                firedAt = loop.frameCount();
                events.push_back(std::to_string(v));
            },
            [&] { events.push_back("C"); });
    RunUntil([&] { return firedAt >= 0; }, c.frame, 40);
    EXPECT_EQ(firedAt, c.firesAtFrame);
    if (c.firesAtFrame > 0) {
        EXPECT_EQ(events, (Events{"0", "C"}));
    }
}

// At half speed a 0.25 s frame adds 0.125 s, so 1.0 s takes 8 frames. Adding 0.1 ten times in
// doubles ends just below 1.0, so the row that expects frame 10 needs a due check that tolerates
// rounding. Zero and negative delays fire in frame 1, not inside Subscribe.
INSTANTIATE_TEST_SUITE_P(
    Table, TimerClock,
    ::testing::Values(
        TimerCase{"GameTime", Scheduler::MainThread(), 1, 1.0, 0.25, 4},
        TimerCase{"GameTimeStandsStillAtScaleZero", Scheduler::MainThread(), 0, 1.0, 0.25, -1},
        TimerCase{"GameTimeAtHalfSpeed", Scheduler::MainThread(), 0.5f, 1.0, 0.25, 8},
        TimerCase{"UnscaledRunsAtScaleZero", Scheduler::MainThreadIgnoreTimeScale(), 0, 1.0, 0.25,
                  4},
        TimerCase{"RealTimeRunsAtScaleZero", Scheduler::RealTime(), 0, 1.0, 0.25, 4},
        TimerCase{"SumsOfFramesReachTheDueTime", Scheduler::MainThread(), 1, 1.0, 0.1, 10},
        TimerCase{"ZeroDelayFiresAtTheNextPass", Scheduler::MainThread(), 1, 0.0, 0.1, 1},
        TimerCase{"NegativeDelayCountsAsZero", Scheduler::MainThread(), 1, -3.0, 0.1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Dispose must take the timer out of the queue at once rather than leave it there until its due
// time, hence the count before any frame runs.
TEST_F(Frames, DisposedTimerNeverFiresAndLeavesTheQueue) {
    bool fired = false;
    auto d = Rx::Timer(0.5).Subscribe([&](int64_t) { fired = true; });
    EXPECT_EQ(PendingTimers(), 1u);
    d.Dispose();
    EXPECT_EQ(PendingTimers(), 0u);
    loop.RunFrames(10, 0.1);
    EXPECT_FALSE(fired);
}

// The timers are scheduled out of order on purpose. The 0.5 s frame is cut to the maximum step of
// 1/3 s, which still passes 0.3, so four timers fall due together while the one at 0.9 stays
// queued. The equal delays of b1 and b2 keep their schedule order.
TEST_F(Frames, TimersDueInOneFrameFireInDueOrderThenInScheduleOrder) {
    std::vector<std::string> order;
    auto at = [&](double delay, std::string name) {
        Scheduler::MainThread().Schedule(delay, [&order, name] { order.push_back(name); });
    };
    at(0.3, "c");
    at(0.1, "a");
    at(0.2, "b1");
    at(0.2, "b2");
    at(0.9, "later");
    loop.Frame(0.5);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b1", "b2", "c"}));
}

// The inner timer is already due when it is added in frame 1, yet it must wait for frame 2.
// Otherwise a handler that keeps scheduling zero delays could hold a frame forever.
TEST_F(Frames, TimerScheduledWhileTimersFireWaitsForTheNextFrame) {
    int frameOfInner = 0;
    Scheduler::MainThread().Schedule(0, [&] {
        Scheduler::MainThread().Schedule(
            0, [&] { frameOfInner = static_cast<int>(loop.frameCount()); });
    });
    loop.Frame(0.1);
    EXPECT_EQ(frameOfInner, 0);
    loop.Frame(0.1);
    EXPECT_EQ(frameOfInner, 2);
}

// NaN compares false with every number, so it cannot be ordered among due times. It is turned into
// a zero delay with a warning, and the callback still runs.
TEST_F(Frames, NanDelayIsLoggedAndCountsAsZero) {
    Engine::LogCapture log;
    bool fired = false;
    Scheduler::MainThread().Schedule(std::nan(""), [&] { fired = true; });
    loop.Frame(0.01);
    EXPECT_TRUE(fired);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "NaN"));
}

TEST_F(Frames, TimerSubscribedOnAnotherThreadCountsFromTheCurrentFrameTime) {
    Rx::Timer(1.0).Subscribe();  // the scheduler exists before the worker uses it
    loop.RunFrames(20, 0.25);    // game time 5.0
    int64_t firedAt = -1;
    std::thread([&] {
        Rx::Timer(1.0).Subscribe([&](int64_t) { firedAt = loop.frameCount(); });
    }).join();
    // Game time is 5.0 at frame 20, so the timer is due at 6.0, which is frame 24. Counted from
    // zero it would be overdue and fire at frame 21. The join above also makes sure that it is
    // scheduled before these frames run.
    loop.RunFrames(4, 0.25);
    EXPECT_EQ(firedAt, 24);
}

TEST_F(Frames, TimerMadeBeforeTheMainThreadUsedTheSchedulerStillFires) {
    loop.RunFrames(20, 0.25);
    int64_t firedAt = -1;
    std::thread([&] {
        Rx::Timer(1.0).Subscribe([&](int64_t) { firedAt = loop.frameCount(); });
    }).join();
    // The scheduler starts at the next frame's queue drain; the delay counts from there.
    loop.RunFrames(8, 0.25);
    // Frame 21 brings game time to 5.25, and the delay starts there. The timer is due at 6.25,
    // four frames later.
    EXPECT_EQ(firedAt, 25);
}

// Uses plain TEST, not the Frames fixture, so that no Runtime exists. The failure has to arrive as
// an error event during Subscribe, not as an exception.
TEST(TimerWithoutRuntime, FailsWithNoRuntimeError) {
    Recorder<int64_t> r;
    r.SubscribeTo(Rx::Timer(1.0));
    EXPECT_EQ(r.events(), (Events{"E:no engine Runtime exists"}));
}

// ---- Interval

struct IntervalCase {
    const char* name;
    double period;
    std::vector<double> frames;
    // Frame numbers count from 1, as frameCount() does after the first frame.
    std::vector<int> ticksAtFrames;
};

class IntervalTicks : public Frames, public ::testing::WithParamInterface<IntervalCase> {};

// The values must run 0, 1, 2 without gaps even where ticks were skipped: a value counts the ticks
// delivered, not the periods that have passed.
TEST_P(IntervalTicks, TicksOncePerPeriodAndSkipsMissedTicks) {
    const auto& c = GetParam();
    std::vector<int> frames;
    std::vector<int64_t> values;
    Rx::Interval(c.period).Subscribe([&](int64_t v) {
        frames.push_back(static_cast<int>(loop.frameCount()));
        values.push_back(v);
    });
    for (double dt : c.frames)
        loop.Frame(dt);
    EXPECT_EQ(frames, c.ticksAtFrames);
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(values[i], static_cast<int64_t>(i));
}

// In the long-frame row the clock reads 0.25, 0.29, 0.30 and 0.40. The tick at 0.25 stands for
// both 0.1 and 0.2, 0.29 is too early, and the other two are on time. A zero period gives one tick
// per frame instead of repeating endlessly within one.
INSTANTIATE_TEST_SUITE_P(
    Table, IntervalTicks,
    ::testing::Values(
        IntervalCase{"OnePerPeriod", 0.5, {0.25, 0.25, 0.25, 0.25, 0.25, 0.25}, {2, 4, 6}},
        // A 0.25 s frame covers two periods: one tick, and the next one keeps
        // the phase (due at 0.3, not 0.25 + 0.1).
        IntervalCase{
            "LongFrameGivesOneTickAndKeepsThePhase", 0.1, {0.25, 0.04, 0.01, 0.1}, {1, 3, 4}},
        IntervalCase{"ZeroPeriodTicksOncePerFrame", 0.0, {0.1, 0.1, 0.1}, {1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first tick comes at 1.0 s, frame 4, and then one follows every 0.5 s, or two frames. The
// second run of frames shows that a disposed repeating timer does not queue itself again.
TEST_F(Frames, TimerWithDueTimeAndPeriod) {
    std::vector<int> frames;
    auto d = Rx::Timer(1.0, 0.5).Subscribe(
        [&](int64_t) { frames.push_back(static_cast<int>(loop.frameCount())); });
    loop.RunFrames(8, 0.25);
    d.Dispose();
    loop.RunFrames(8, 0.25);
    EXPECT_EQ(frames, (std::vector<int>{4, 6, 8}));
    EXPECT_EQ(PendingTimers(), 0u);
}

// ---- Timeout

TEST_F(Frames, TimeoutFailsAfterItsGameTimeWithoutAValue) {
    Subject<int> source;
    Recorder<int> r;
    r.SubscribeTo(source.Timeout(1.0));
    loop.RunFrames(3, 0.25);
    EXPECT_TRUE(r.events().empty());
    loop.Frame(0.25);
    EXPECT_EQ(r.events(), (Events{"E:The operation has timed out."}));
    EXPECT_FALSE(source.HasObservers());
}

// Half of the second is used up before time stops. The hundred frames at scale zero add nothing,
// so two more 0.25 s frames are needed afterwards: 0.75 is too early and 1.0 fires.
TEST_F(Frames, TimeoutStandsStillWhileGameTimeDoes) {
    Subject<int> source;
    Recorder<int> r;
    r.SubscribeTo(source.Timeout(1.0));
    loop.RunFrames(2, 0.25);
    loop.SetTimeScale(0);
    loop.RunFrames(100, 1.0);  // the app in the background
    EXPECT_TRUE(r.events().empty());
    loop.SetTimeScale(1);
    loop.Frame(0.25);
    EXPECT_TRUE(r.events().empty());
    loop.Frame(0.25);
    EXPECT_EQ(r.events(), (Events{"E:The operation has timed out."}));
}

TEST_F(Frames, TimeoutRestartsWithEachValueAndStopsAtTheEnd) {
    Subject<int> source;
    Recorder<int> r;
    r.SubscribeTo(source.Timeout(1.0));
    loop.RunFrames(3, 0.25);
    source.OnNext(1);  // at 0.75: the next value is due by 1.75
    // Reaches 1.5, past the first limit of 1.0 but short of 1.75, so no error yet shows that the
    // value restarted the wait.
    loop.RunFrames(3, 0.25);
    EXPECT_EQ(r.events(), (Events{"1"}));
    loop.Frame(0.25);
    EXPECT_EQ(r.events(), (Events{"1", "E:The operation has timed out."}));

    Recorder<int> done;
    Subject<int> quick;
    done.SubscribeTo(quick.Timeout(1.0));
    quick.OnCompleted();
    // Completion must cancel the waiting timer at once. The ten frames below then confirm that no
    // timeout error follows the "C".
    EXPECT_EQ(PendingTimers(), 0u);
    loop.RunFrames(10, 0.25);
    EXPECT_EQ(done.events(), (Events{"C"}));
}

// Catch picks the error by its exception type and carries on with the stream its handler returns.
// The recorder therefore sees the replacement error and not the timeout's own.
TEST_F(Frames, TimeoutErrorCanBeReplacedByType) {
    Recorder<int> r;
    r.SubscribeTo(Never<int>().Timeout(0.5).Catch<TimeoutException>([](const TimeoutException&) {
        return Throw<int>(std::runtime_error("No network connection"));
    }));
    loop.RunFrames(2, 0.25);
    EXPECT_EQ(r.events(), (Events{"E:No network connection"}));
}

// ---- ThrottleFirst, Throttle, Delay: values pushed between frames

struct ThrottleCase {
    const char* name;
    double window;
    // Times must not decrease, since the test can only run the clock forward to reach them.
    std::vector<double> valueTimes;  // game times at which values 0, 1, 2... arrive
    Events passed;
};

class ThrottleFirstWindows : public Frames, public ::testing::WithParamInterface<ThrottleCase> {};

TEST_P(ThrottleFirstWindows, PassesAValueThenDropsForTheWindow) {
    const auto& c = GetParam();
    Subject<int> source;
    Recorder<int> r;
    r.SubscribeTo(source.ThrottleFirst(c.window));
    for (size_t i = 0; i < c.valueTimes.size(); ++i) {
        // The small slack absorbs rounding: ten steps of 0.1 sum to just under 1.0, and without it
        // one more frame would run and the value would arrive at 1.1.
        while (loop.time() + 1e-9 < c.valueTimes[i])
            loop.Frame(0.1);
        source.OnNext(static_cast<int>(i));
    }
    EXPECT_EQ(r.events(), c.passed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ThrottleFirstWindows,
    ::testing::Values(
        ThrottleCase{"WindowIsHalfOpen", 1.0, {0.0, 0.5, 1.0, 1.2, 2.5}, {"0", "2", "4"}},
        ThrottleCase{"BurstInOneFrameGivesOne", 0.5, {0.3, 0.3, 0.3}, {"0"}},
        ThrottleCase{"SpacedValuesAllPass", 0.2, {0.0, 0.3, 0.6}, {"0", "1", "2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first value passes and opens a window in game time. With the scale at zero that window never
// ends, however many frames run, so the second value is dropped.
TEST_F(Frames, ThrottleFirstOnGameTimeDropsEverythingWhileTimeStandsStill) {
    Subject<int> source;
    Recorder<int> r;
    r.SubscribeTo(source.ThrottleFirst(0.5));
    loop.SetTimeScale(0);
    source.OnNext(1);
    loop.RunFrames(10, 1.0);
    source.OnNext(2);
    EXPECT_EQ(r.events(), (Events{"1"}));
}

TEST_F(Frames, ThrottlePassesTheLastValueOfAQuietPeriodAndFlushesAtCompletion) {
    Subject<int> source;
    Recorder<int> r;
    r.SubscribeTo(source.Throttle(0.5));
    source.OnNext(1);
    loop.Frame(0.25);
    source.OnNext(2);  // restarts the wait: due at 0.75
    // Game time is now 0.5, when the wait for 1 would have ended. Nothing may come out, because 2
    // has replaced it.
    loop.Frame(0.25);
    EXPECT_TRUE(r.events().empty());
    loop.Frame(0.25);
    EXPECT_EQ(r.events(), (Events{"2"}));
    // No frame runs between this value and the completion, so the waiting 3 has to be sent at
    // once, ahead of the "C".
    source.OnNext(3);
    source.OnCompleted();
    EXPECT_EQ(r.events(), (Events{"2", "3", "C"}));
}

// Value 1 is due at 0.5; value 2 and the completion, both sent at 0.25, are due at 0.75. They
// share a due time and must still come out in the order they were sent.
TEST_F(Frames, DelayShiftsValuesAndCompletionButNotErrors) {
    Subject<int> source;
    Recorder<int> r;
    r.SubscribeTo(source.Delay(0.5));
    source.OnNext(1);
    loop.Frame(0.25);
    source.OnNext(2);
    source.OnCompleted();
    loop.Frame(0.25);
    EXPECT_EQ(r.events(), (Events{"1"}));
    loop.Frame(0.25);
    EXPECT_EQ(r.events(), (Events{"1", "2", "C"}));

    // An error skips the delay and discards what is still waiting: value 1 was due at 0.5 but must
    // not appear, even after 1.25 s of further frames.
    Subject<int> failing;
    Recorder<int> e;
    e.SubscribeTo(failing.Delay(0.5));
    failing.OnNext(1);
    failing.OnError(std::make_exception_ptr(std::runtime_error("now")));
    EXPECT_EQ(e.events(), (Events{"E:now"}));
    loop.RunFrames(5, 0.25);
    EXPECT_EQ(e.events(), (Events{"E:now"}));
}

}  // namespace
}  // namespace Rx
