/*
 * Checks when the runner resumes a paused routine and how routines end, by driving frames by hand
 * on a manual clock and comparing frame numbers, step counts and log entries. The fixture builds a
 * runtime with its loop and runner; a test starts small coroutines that write to its local
 * variables through references, runs frames, then reads those variables. Start itself runs the
 * first step, so an expected step count is one higher than the number of resumes. The lifetime
 * tests build their own runtime, because they look at how the runner is constructed and what
 * happens when the runtime ends.
 */
#include "platform/async/routine_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace Async {
namespace {

using Trace = std::vector<std::string>;

// Member order matters: rt takes the address of clock, and loop and runner are references obtained
// from rt. Destruction runs in reverse and after the locals of the test body are gone, so the
// runtime ends before the clock but later than the variables the routines refer to.
struct RunnerFixture : ::testing::Test {
    Engine::ManualClock clock;
    Engine::Runtime rt{{.clock = &clock}};
    Engine::FrameLoop& loop = rt.loop();
    RoutineRunner& runner = rt.Service<RoutineRunner>();
    Engine::LogCapture log;
};

// Pauses once, then records the frame it was resumed in.
Routine ResumeFrame(Pause pause, std::optional<int64_t>& resumedIn) {
    co_yield std::move(pause);
    // Reached only after a resume, so an empty resumedIn means that the runner has not resumed the
    // routine yet.
    resumedIn = Engine::Time::frameCount();
}

// Counts its steps, pausing one frame after each, forever.
Routine CountSteps(int& steps) {
    for (;;) {
        // The step inside Start counts too: after Start and two frames the value is 3.
        ++steps;
        co_yield nullptr;
    }
}

// The deleted copy constructor also rules out an implicit move, so one object adds exactly one to
// the counter.
struct Tracker {
    explicit Tracker(int& d) : destroyed(d) {}
    Tracker(const Tracker&) = delete;
    ~Tracker() { ++destroyed; }
    int& destroyed;
};

// The loop has no exit, so tracker dies only with the coroutine frame, and the counter shows
// whether the runner freed it. In a fixture test the runtime outlives the locals of the test body,
// so a routine that refers to a local counter has to be stopped or removed before the body ends.
Routine TrackedForever(int& destroyed) {
    Tracker tracker(destroyed);
    for (;;)
        co_yield nullptr;
}

struct TimingCase {
    const char* name;
    // A factory rather than a Pause, so that a test run makes its own value, which ResumeFrame can
    // then move from.
    std::function<Pause()> pause;
    float timeScale;
    double frameLength;
    // Larger than resumedIn wherever the table gives one, so the frame is picked by the runner and
    // not by the end of the run.
    int frames;
    // The frame that resumes the routine; nullopt: none of them.
    std::optional<int64_t> resumedIn;
};

// RunnerFixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class Timing : public RunnerFixture, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(Timing, ResumesInTheExpectedFrame) {
    const auto& c = GetParam();
    loop.SetTimeScale(c.timeScale);
    std::optional<int64_t> resumedIn;
    runner.Start(ResumeFrame(c.pause(), resumedIn));
    EXPECT_FALSE(resumedIn) << "the first step runs up to the pause, inside Start";
    loop.RunFrames(c.frames, c.frameLength);
    EXPECT_EQ(resumedIn, c.resumedIn);
}

// Start happens in frame 0, so the last number is also how many frames the wait took. A wait that
// ends between two frames resumes at the later one: 0.25 s at 0.1 s a frame is not over at 0.2 s,
// hence frame 3. At half speed a frame adds 0.05 s of scaled time, so 0.5 s takes 10 frames. The
// case names become part of the test names, so they must be unique and use only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, Timing,
    ::testing::Values(
        TimingCase{"OneFramePause", [] { return NextFrame{}; }, 1, 0.1, 3, 1},
        TimingCase{"SecondsAcrossFrames", [] { return WaitForSeconds{0.5}; }, 1, 0.1, 10, 5},
        TimingCase{"SecondsBetweenFrames", [] { return WaitForSeconds{0.25}; }, 1, 0.1, 10, 3},
        TimingCase{"ZeroSecondsWaitsOneFrame", [] { return WaitForSeconds{0}; }, 1, 0.1, 3, 1},
        TimingCase{"NegativeSecondsWaitOneFrame", [] { return WaitForSeconds{-2}; }, 1, 0.1, 3, 1},
        TimingCase{"NaNSecondsWaitOneFrame",
                   [] { return WaitForSeconds{std::numeric_limits<double>::quiet_NaN()}; }, 1, 0.1,
                   3, 1},
        TimingCase{"SecondsAtHalfSpeed", [] { return WaitForSeconds{0.5}; }, 0.5f, 0.1, 20, 10},
        TimingCase{"SecondsStandStillAtScaleZero", [] { return WaitForSeconds{0.5}; }, 0, 0.1, 20,
                   std::nullopt},
        // a 1 s stall counts as the loop's 1/3 s cap of scaled time
        TimingCase{"SecondsFollowTheCappedStep", [] { return WaitForSeconds{1}; }, 1, 1.0, 5, 3},
        TimingCase{"RealtimeRunsAtScaleZero", [] { return WaitForSecondsRealtime{0.5}; }, 0, 0.1,
                   10, 5},
        TimingCase{"RealtimeIgnoresTheCap", [] { return WaitForSecondsRealtime{1}; }, 1, 1.0, 5, 1},
        TimingCase{"WaitUntil",
                   [] { return WaitUntil{[] { return Engine::Time::frameCount() >= 4; }}; }, 1, 0.1,
                   10, 4},
        TimingCase{"WaitWhile",
                   [] { return WaitWhile{[] { return Engine::Time::frameCount() < 3; }}; }, 1, 0.1,
                   10, 3},
        TimingCase{"EmptyPredicateWaitsOneFrame", [] { return WaitUntil{}; }, 1, 0.1, 3, 1},
        TimingCase{"EndOfFrame", [] { return WaitForEndOfFrame{}; }, 1, 0.1, 3, 1},
        // the first 20 ms physics step falls in frame 2
        TimingCase{"FixedUpdate", [] { return WaitForFixedUpdate{}; }, 1, 0.015, 5, 2},
        TimingCase{"FixedUpdateNeverAtScaleZero", [] { return WaitForFixedUpdate{}; }, 0, 0.1, 10,
                   std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunnerFixture, ScaledWaitGoesOnOnceTheTimeScaleIsRestored) {
    std::optional<int64_t> resumedIn;
    loop.Frame(0.1);
    loop.SetTimeScale(0);
    runner.Start(ResumeFrame(WaitForSeconds{0.2}, resumedIn));
    loop.RunFrames(5, 0.1);
    EXPECT_FALSE(resumedIn);
    loop.SetTimeScale(1);
    loop.RunFrames(3, 0.1);
    // The wait starts in frame 1. Frames 2 to 6 add no scaled time, then frames 7 and 8 add 0.1 s
    // each, which makes up the 0.2 s.
    EXPECT_EQ(resumedIn, 8);
}

Routine Phases(Trace& t) {
    t.push_back("start");
    co_yield WaitForEndOfFrame{};
    t.push_back("end of frame");
    co_yield WaitForFixedUpdate{};
    t.push_back("after physics");
    co_yield nullptr;
    t.push_back("next frame");
}

TEST_F(RunnerFixture, EachPauseResumesInItsPhaseOfTheFrame) {
    Trace t;
    auto mark = [&](const char* what) {
        return [this, &t, what] { t.push_back(std::to_string(loop.frameCount()) + " " + what); };
    };
    auto physics = loop.AddHook(Engine::Phase::FixedUpdate, mark("physics"));
    // Starting from Update puts the first pause ahead of the end-of-frame phase, so that wait is
    // due in frame 1 itself.
    auto update = loop.AddHook(Engine::Phase::Update, [&] {
        mark("update")();
        if (loop.frameCount() == 1) runner.Start(Phases(t));
    });
    auto late = loop.AddHook(Engine::Phase::LateUpdate, mark("late"));
    auto render = loop.AddHook(Engine::Phase::Render, mark("render"));
    // 15 ms frames against 20 ms physics steps: frame 1 has none, frames 2 and 3 one each
    loop.RunFrames(3, 0.015);
    // Both "2 physics" and "after physics" belong to the FixedUpdate phase; the runner's late
    // order puts the routine second. The routine then pauses for a frame before frame 2 reaches
    // its Routines phase, yet goes on in frame 3: a pause taken early in a frame must not end
    // later in that same frame.
    EXPECT_EQ(t, (Trace{"1 update", "start", "1 late", "end of frame", "1 render", "2 physics",
                        "after physics", "2 update", "2 late", "2 render", "3 physics", "3 update",
                        "next frame", "3 late", "3 render"}));
}

Routine FixedSteps(std::vector<int>& stepOfFrame, Engine::FrameLoop& loop) {
    for (;;) {
        co_yield WaitForFixedUpdate{};
        stepOfFrame.push_back(loop.fixedStepsThisFrame());
    }
}

TEST_F(RunnerFixture, FixedUpdateWaitResumesAfterEveryPhysicsStep) {
    std::vector<int> seen;
    runner.Start(FixedSteps(seen, loop));
    loop.Frame(0.06);  // three physics steps
    // The step inside Start only pauses and records nothing. After that, a wait begun in one
    // physics step is due at the next step of the same frame, so a single 60 ms frame resumes the
    // routine three times.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

Routine Starter(RoutineRunner& runner, int& childSteps) {
    co_yield nullptr;
    runner.Start(CountSteps(childSteps));
}

TEST_F(RunnerFixture, RoutineStartedDuringTheRoutinesPhaseIsNotResumedInThatPhase) {
    int childSteps = 0;
    runner.Start(Starter(runner, childSteps));
    loop.Frame(0.1);
    EXPECT_EQ(childSteps, 1) << "only the first step, inside Start";
    loop.Frame(0.1);
    // The child paused during the pass of frame 1, so frame 2 is the first that may resume it.
    EXPECT_EQ(childSteps, 2);
}

Routine Leaf(std::vector<int64_t>& frames) {
    frames.push_back(Engine::Time::frameCount());
    co_yield WaitForSeconds{0.3};
    frames.push_back(Engine::Time::frameCount());
}

Routine Outer(std::vector<int64_t>& frames) {
    co_yield Leaf(frames);
    frames.push_back(Engine::Time::frameCount());
    co_yield nullptr;
    frames.push_back(Engine::Time::frameCount());
}

TEST_F(RunnerFixture, NestedRoutinesWaitOnTheInnerPauseAndResumeTheParentInTheSameStep) {
    std::vector<int64_t> frames;
    auto h = runner.Start(Outer(frames));
    loop.RunFrames(6, 0.1);
    // leaf starts in Start (frame 0), its 0.3 s end at frame 3, where the parent
    // goes on too; one more frame for the parent's own pause
    EXPECT_EQ(frames, (std::vector<int64_t>{0, 3, 3, 4}));
    EXPECT_FALSE(runner.IsRunning(h));
}

TEST_F(RunnerFixture, StopEndsOneRoutineAndFreesItWhileOthersGoOn) {
    int aSteps = 0, bSteps = 0, destroyed = 0;
    auto a = runner.Start(CountSteps(aSteps));
    auto b = runner.Start(CountSteps(bSteps));
    auto c = runner.Start(TrackedForever(destroyed));
    EXPECT_EQ(runner.Count(), 3u);
    loop.Frame(0.1);
    runner.Stop(a);
    runner.Stop(c);
    // Outside a pass, Stop destroys the coroutine frame before it returns; no further loop frame
    // is needed.
    EXPECT_EQ(destroyed, 1);
    loop.RunFrames(2, 0.1);
    // One step in Start and one in frame 1, then none after Stop. The second routine also runs in
    // frames 2 and 3, which gives 4.
    EXPECT_EQ(aSteps, 2);
    EXPECT_EQ(bSteps, 4);
    EXPECT_FALSE(runner.IsRunning(a));
    EXPECT_TRUE(runner.IsRunning(b));
    EXPECT_EQ(runner.Count(), 1u);
    runner.Stop(a);  // dead handle
    // A default handle has slot 0 and generation 0 and must match no routine, even while slot 0 is
    // in use.
    runner.Stop(RoutineHandle{});
    EXPECT_TRUE(runner.IsRunning(b));
}

TEST_F(RunnerFixture, StaleHandleDoesNotTouchTheRoutineThatReusedItsSlot) {
    int ran = 0;
    // The first call, inside Start, returns true (1 < 2); the second, in frame 1, returns false,
    // which ends the routine and frees its slot.
    auto once = runner.Start(Routine::FromStep([&] { return ++ran < 2; }));
    loop.Frame(0.1);
    ASSERT_FALSE(runner.IsRunning(once));
    int steps = 0;
    auto next = runner.Start(CountSteps(steps));
    ASSERT_EQ(next.slot, once.slot) << "the freed slot is reused";
    // Both handles name the same slot, so the generation alone tells them apart. Without that
    // comparison this call would stop the new routine.
    runner.Stop(once);
    EXPECT_TRUE(runner.IsRunning(next));
    EXPECT_FALSE(runner.IsRunning(once));
}

TEST_F(RunnerFixture, StopAllEndsOnlyTheRoutinesOfThatOwner) {
    int s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    auto a = runner.Start(CountSteps(s1), 7);
    auto b = runner.Start(CountSteps(s2), 7);
    auto c = runner.Start(CountSteps(s3), 8);
    // Started without a key, so it has the default key 0, which StopAll(7) must leave alone.
    auto d = runner.Start(CountSteps(s4));
    runner.StopAll(7);
    EXPECT_FALSE(runner.IsRunning(a));
    EXPECT_FALSE(runner.IsRunning(b));
    EXPECT_TRUE(runner.IsRunning(c));
    EXPECT_TRUE(runner.IsRunning(d));
    loop.Frame(0.1);
    // The two stopped routines ran just their first steps, 1 + 1; the other two also ran in the
    // frame, 2 + 2.
    EXPECT_EQ(s1 + s2, 2);
    EXPECT_EQ(s3 + s4, 4);
}

TEST_F(RunnerFixture, InactiveOwnerRemovesItsRoutinesSilentlyWhateverTheyWaitFor) {
    bool active = true;
    int steps = 0, destroyed = 0;
    std::optional<int64_t> resumed;
    auto counting = runner.Start(CountSteps(steps), 1, [&] { return active; });
    auto waiting =
        runner.Start(ResumeFrame(WaitForSeconds{100}, resumed), 1, [&] { return active; });
    runner.Start(TrackedForever(destroyed), 2, [&] { return active; });
    loop.Frame(0.1);
    EXPECT_EQ(steps, 2);
    active = false;
    loop.Frame(0.1);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(runner.IsRunning(counting));
    // This routine was nowhere near due, with 100 s to wait. It goes because the predicate is
    // asked once per frame, not just before a resume.
    EXPECT_FALSE(runner.IsRunning(waiting));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(runner.Count(), 0u);
    // Removal during the run is silent, while an inactive owner at Start is logged as a warning.
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(RunnerFixture, InactiveOwnerAtStartStartsNothing) {
    int steps = 0;
    auto h = runner.Start(CountSteps(steps), 3, [] { return false; });
    // The predicate is asked before the first step, so the body never begins.
    EXPECT_EQ(steps, 0);
    EXPECT_FALSE(runner.IsRunning(h));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "owner is not active"));
}

Routine Throws(int& steps, int atStep, const char* message) {
    for (;;) {
        // The throwing step is counted as well, so steps stays at atStep once the routine has been
        // removed.
        if (++steps == atStep) throw std::runtime_error(message);
        co_yield nullptr;
    }
}

TEST_F(RunnerFixture, ThrowingRoutineIsLoggedAndRemovedWhileTheOthersGoOn) {
    int a = 0, b = 0, c = 0;
    runner.Start(CountSteps(a));
    // Started between two healthy routines, so the count of the later one shows that the pass went
    // on after the exception.
    auto failing = runner.Start(Throws(b, 2, "boom"), 42);
    runner.Start(CountSteps(c));
    loop.Frame(0.1);
    EXPECT_FALSE(runner.IsRunning(failing));
    EXPECT_EQ(c, 2) << "routines after the failing one still ran in that pass";
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception,
                             "Routine of owner 42 threw and was stopped: boom"));
    loop.Frame(0.1);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(runner.Count(), 2u);
}

TEST_F(RunnerFixture, FailuresInTheFirstStepOrAConditionAreLoggedAndRemoved) {
    int steps = 0;
    // The exception does not come out of Start: it is logged there, and the caller gets a dead
    // handle.
    auto h = runner.Start(Throws(steps, 1, "at once"));
    EXPECT_FALSE(runner.IsRunning(h));
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "at once"));

    std::optional<int64_t> resumed;
    // Here the runner's check of the condition throws, not the body, so the routine is removed
    // without being resumed and resumed stays empty.
    auto w = runner.Start(ResumeFrame(
        WaitUntil{[]() -> bool { throw std::runtime_error("condition failed"); }}, resumed));
    loop.Frame(0.1);
    EXPECT_FALSE(runner.IsRunning(w));
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "condition failed"));
}

// self is a reference because the caller assigns the handle after Start returns, when the first
// step is already over. The leading pause puts off its use until then; a copy would still be the
// dead default handle.
Routine StopsItself(RoutineRunner& runner, RoutineHandle& self, Trace& t) {
    co_yield nullptr;
    runner.Stop(self);
    t.push_back("rest of the step still runs");
    co_yield nullptr;
    t.push_back("never");
}

Routine StopsOther(RoutineRunner& runner, RoutineHandle& other) {
    co_yield nullptr;
    runner.Stop(other);
}

TEST_F(RunnerFixture, StopFromInsideAPassTakesEffectSafely) {
    Trace t;
    RoutineHandle self, victim;
    self = runner.Start(StopsItself(runner, self, t));
    // victim is still a default handle here and is filled in before the first frame. Starting the
    // stopper ahead of its victim matters, since routines resume in start order and the stop has
    // to come before the victim's turn.
    runner.Start(StopsOther(runner, victim));
    int victimSteps = 0;
    victim = runner.Start(CountSteps(victimSteps));
    loop.RunFrames(2, 0.1);
    EXPECT_EQ(t, Trace{"rest of the step still runs"});
    EXPECT_FALSE(runner.IsRunning(self));
    EXPECT_EQ(victimSteps, 1) << "stopped earlier in the same pass, before its turn";
    // The first routine stopped itself, the second ran to its end and the third was stopped by the
    // second.
    EXPECT_EQ(runner.Count(), 0u);
}

Routine AwaitOnMain(Task<int> task, std::thread::id& where, int& value) {
    value = co_await task;
    where = std::this_thread::get_id();
}

TEST_F(RunnerFixture, TaskCompletedOnAnotherThreadResumesTheRoutineOnTheMainThread) {
    TaskCompletionSource<int> tcs;
    std::thread::id where;
    int value = 0;
    runner.Start(AwaitOnMain(tcs.task(), where, value));
    loop.Frame(0.1);
    EXPECT_EQ(value, 0);
    // Once join returns, SetResult has finished, so the next check would see 5 if the completing
    // thread had resumed the routine itself.
    std::thread([&] { tcs.SetResult(5); }).join();
    EXPECT_EQ(value, 0) << "the routine waits for the runner";
    loop.Frame(0.1);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(where, std::this_thread::get_id());
}

Routine FramesThenMaybeThrow(int frames, bool fail) {
    // With zero frames the routine ends or throws in its first step, which means inside Start.
    for (int i = 0; i < frames; ++i)
        co_yield nullptr;
    if (fail) throw std::runtime_error("routine failed");
}

TEST_F(RunnerFixture, RoutineToTaskCompletesWhenTheRoutineEnds) {
    EXPECT_TRUE(RoutineToTask(FramesThenMaybeThrow(0, false)).IsSucceeded())
        << "a routine that ends in its first step completes the task before the call returns";
    Task<void> t = RoutineToTask(FramesThenMaybeThrow(2, false));
    loop.Frame(0.1);
    EXPECT_FALSE(t.IsCompleted());
    // Frame 1 only brings the routine to its second pause; frame 2 runs it to the end.
    loop.Frame(0.1);
    EXPECT_TRUE(t.IsSucceeded());
}

TEST_F(RunnerFixture, RoutineToTaskFaultsWithTheRoutinesExceptionOrWhenStopped) {
    Task<void> failed = RoutineToTask(FramesThenMaybeThrow(1, true));
    Task<void> stopped = RoutineToTask(FramesThenMaybeThrow(5, false), 9);
    // Its inactive owner makes this task fail within the call, before a frame runs, while the task
    // above, with the same key, stays pending until StopAll.
    Task<void> refused = RoutineToTask(FramesThenMaybeThrow(5, false), 9, [] { return false; });
    EXPECT_THROW(refused.Result(), RoutineStoppedError);
    loop.Frame(0.1);
    EXPECT_THROW(failed.Result(), std::runtime_error);
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 0u) << "the task carries the error";
    runner.StopAll(9);
    EXPECT_THROW(stopped.Result(), RoutineStoppedError);
}

Task<int> AwaitsRoutine(Routine r) {
    co_await RoutineToTask(std::move(r));
    // Three pauses after a start in frame 0 end the routine in frame 3. The body must go on within
    // that frame; a later continuation would return a higher number.
    co_return Engine::Time::frameCount();
}

TEST_F(RunnerFixture, TaskBodyCanAwaitARoutine) {
    Task<int> t = AwaitsRoutine(FramesThenMaybeThrow(3, false));
    loop.RunFrames(5, 0.1);
    EXPECT_EQ(t.Result(), 3);
}

TEST_F(RunnerFixture, StartOffTheMainThreadIsRefused) {
    bool refused = false;
    std::thread([&] {
        // Caught inside the thread function, because an exception leaving it would call
        // std::terminate. The join below comes before refused is read, so the two threads do not
        // race on it.
        try {
            runner.Start(Routine::FromStep([] { return false; }));
        } catch (const std::logic_error&) {
            refused = true;
        }
    }).join();
    EXPECT_TRUE(refused);
    EXPECT_EQ(runner.Count(), 0u);
}

TEST(RoutineRunnerLifetime, RunnerIsBuiltOnTheMainThreadOnly) {
    Engine::ManualClock clock;
    Engine::Runtime rt({.clock = &clock});
    bool refused = false;
    std::thread([&] {
        try {
            // First request for the service, so the runner's constructor runs on this thread and
            // throws.
            rt.Service<RoutineRunner>();
        } catch (const std::logic_error&) {
            refused = true;
        }
    }).join();
    EXPECT_TRUE(refused);
    // A constructor that throws must leave no service registered.
    EXPECT_EQ(rt.FindService<RoutineRunner>(), nullptr);
}

TEST(RoutineRunnerLifetime, EndingTheRuntimeFreesRunningRoutinesAndFailsTheirTasks) {
    Engine::ManualClock clock;
    // The counter and the task live outside the inner block because they are read after the
    // runtime has ended, and the trackers write to the counter while it ends.
    int destroyed = 0;
    Task<void> t;
    {
        Engine::Runtime rt({.clock = &clock});
        auto& runner = RoutineRunner::Current();
        runner.Start(TrackedForever(destroyed));
        t = RoutineToTask(TrackedForever(destroyed));
        rt.loop().Frame(0.1);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 2);
    EXPECT_THROW(t.Result(), RoutineStoppedError);
}

}  // namespace
}  // namespace Async
