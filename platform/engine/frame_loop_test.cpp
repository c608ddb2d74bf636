/*
 * Drives a frame loop with a manual clock and checks what its frames did: how many physics steps
 * ran, what the clocks read and in which order hooks and posted work were called. Frame lengths
 * are passed in by hand, so the results don't depend on real time. Hooks and posted lambdas record
 * into locals that are then compared with expected values. Each hook's handle is kept in a local,
 * because dropping it would remove the hook before the frame runs.
 */
#include "platform/engine/frame_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <future>
#include <thread>
#include <vector>

#include "platform/engine/log.h"

namespace Engine {
namespace {

struct LoopFixture : ::testing::Test {
    // Declared before the loop, which points to it without owning it: members are destroyed in
    // reverse order, so the clock outlives the loop.
    ManualClock clock;
    FrameLoop loop{&clock};
};

struct StepCase {
    std::vector<double> frames;
    float timeScale;
    std::vector<int> stepsPerFrame;
};

class FixedSteps : public LoopFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedSteps, RunsOnePhysicsStepPerElapsedFixedInterval) {
    const auto& c = GetParam();
    loop.SetTimeScale(c.timeScale);
    int steps = 0;
    auto hook = loop.AddHook(Phase::FixedUpdate, [&] { ++steps; });
    std::vector<int> seen;
    for (double dt : c.frames) {
        steps = 0;
        loop.Frame(dt);
        seen.push_back(steps);
        EXPECT_EQ(loop.fixedStepsThisFrame(), steps);
    }
    EXPECT_EQ(seen, c.stepsPerFrame);
}

// At the default step of 0.02 s, frames of 1/120 s reach 0.025 s at the third, which runs one step
// and leaves 0.005 s; the fifth brings that to about 0.0217 s, enough for another. For the stall,
// 0.333 / 0.02 = 16.67 gives 16 steps.
INSTANTIATE_TEST_SUITE_P(
    Table, FixedSteps,
    ::testing::Values(
        // three steps in one frame, then a frame too short for a step
        StepCase{{0.06, 0.01}, 1.0f, {3, 0}},
        // 120 fps against a 50 Hz step: steps only when enough time gathered
        StepCase{{1 / 120.0, 1 / 120.0, 1 / 120.0, 1 / 120.0, 1 / 120.0}, 1.0f, {0, 0, 1, 0, 1}},
        // time scale 0: no physics at all
        StepCase{{0.06, 0.5}, 0.0f, {0, 0}},
        // half speed: 0.08 s of frames is 0.04 s of game time
        StepCase{{0.04, 0.04}, 0.5f, {1, 1}},
        // a 10 s stall counts as the 1/3 s cap: 16 whole steps
        StepCase{{10.0}, 1.0f, {16}}));

TEST_F(LoopFixture, ScaledTimeStandsStillAtTimeScaleZeroWhileUnscaledRuns) {
    loop.Frame(0.1);
    loop.SetTimeScale(0);
    loop.Frame(0.25);
    EXPECT_DOUBLE_EQ(loop.time(), 0.1);
    EXPECT_DOUBLE_EQ(loop.deltaTime(), 0.0);
    EXPECT_DOUBLE_EQ(loop.unscaledTime(), 0.35);
    EXPECT_DOUBLE_EQ(loop.unscaledDeltaTime(), 0.25);
    EXPECT_DOUBLE_EQ(loop.realtimeSinceStartup(), 0.35);
}

TEST_F(LoopFixture, DeltaTimeInsideAPhysicsStepIsTheFixedStep) {
    std::vector<double> deltas, times;
    auto hook = loop.AddHook(Phase::FixedUpdate, [&] {
        deltas.push_back(loop.deltaTime());
        times.push_back(loop.time());
    });
    // 0.05 s holds two steps of 0.02 s with 0.01 s left over; the second step already reads its
    // own end time, 0.04.
    loop.Frame(0.05);
    ASSERT_EQ(deltas.size(), 2u);
    EXPECT_DOUBLE_EQ(deltas[0], 0.02);
    EXPECT_NEAR(times[1], 0.04, 1e-12);
    EXPECT_DOUBLE_EQ(loop.deltaTime(), 0.05);
}

TEST_F(LoopFixture, PhasesRunInTheirFixedOrder) {
    std::vector<std::string> order;
    std::vector<FrameLoop::HookHandle> hooks;
    // Added last phase first, so the expected order can't come from the order of adding.
    for (int p = kPhaseCount - 1; p >= 0; --p) {
        auto phase = static_cast<Phase>(p);
        hooks.push_back(loop.AddHook(phase, [&order, phase] { order.push_back(PhaseName(phase)); }));
    }
    loop.Post([&] { order.push_back("posted"); });
    // Exactly one fixed step long: a shorter first frame would leave FixedUpdate out of the
    // record.
    loop.Frame(0.02);
    std::vector<std::string> expected{"FrameStart", "FixedUpdate", "Input",  "Update",
                                      "Routines",   "LateUpdate",  "Tweens", "EndOfFrame",
                                      "Render",     "posted",      "MainThreadQueue", "Cleanup"};
    EXPECT_EQ(order, expected);
}

TEST_F(LoopFixture, HooksRunByOrderThenByAddition) {
    std::string seen;
    auto a = loop.AddHook(Phase::Update, [&] { seen += "a"; }, 5);
    auto b = loop.AddHook(Phase::Update, [&] { seen += "b"; }, -1);
    auto c = loop.AddHook(Phase::Update, [&] { seen += "c"; }, 5);
    loop.Frame(0.01);
    EXPECT_EQ(seen, "bac");
}

TEST_F(LoopFixture, AHookRemovedDuringItsPhaseStillRunsThisFrameThenStops) {
    int second = 0;
    // Declared ahead of its hook because the first hook's lambda captures it; empty until assigned
    // below.
    FrameLoop::HookHandle b;
    auto a = loop.AddHook(Phase::Update, [&] { b.Reset(); });
    b = loop.AddHook(Phase::Update, [&] { ++second; });
    loop.Frame(0.01);
    loop.Frame(0.01);
    EXPECT_EQ(second, 1);
}

TEST_F(LoopFixture, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    bool later = false;
    auto a = loop.AddHook(Phase::Update, [] { throw std::runtime_error("boom"); });
    auto b = loop.AddHook(Phase::LateUpdate, [&] { later = true; });
    loop.Frame(0.01);
    EXPECT_TRUE(later);
    EXPECT_TRUE(log.Contains(LogType::Exception, "boom"));
}

TEST_F(LoopFixture, PostedWorkNeverRunsAtOnceAndRunsAtTheNextDrain) {
    int runs = 0;
    loop.Post([&] { ++runs; });
    EXPECT_EQ(runs, 0);
    loop.Frame(0.01);
    EXPECT_EQ(runs, 1);
}

TEST_F(LoopFixture, WorkPostedWhileDrainingWaitsForTheNextFrame) {
    std::vector<int64_t> frames;
    loop.Post([&] {
        frames.push_back(loop.frameCount());
        // The outer lambda runs in frame 1 and the inner one in frame 2; a single shared drain
        // would record 1 twice.
        loop.Post([&] { frames.push_back(loop.frameCount()); });
    });
    loop.Frame(0.01);
    loop.Frame(0.01);
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2}));
}

TEST_F(LoopFixture, WorkPostedFromOtherThreadsRunsOnTheMainThread) {
    std::atomic<int> onMain{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i)
                loop.Post([&] {
                    if (loop.IsMainThread()) ++onMain;
                });
        });
    // All 4 * 250 posts must be queued before the single frame drains them, or the count would
    // fall short of 1000.
    for (auto& t : threads) t.join();
    // launch::async forces another thread; a deferred task would run inside get() on the main
    // thread and answer true.
    EXPECT_FALSE(std::async(std::launch::async, [&] { return loop.IsMainThread(); }).get());
    loop.Frame(0.01);
    EXPECT_EQ(onMain.load(), 1000);
}

TEST_F(LoopFixture, BadFrameLengthsAndScalesAreRefused) {
    EXPECT_THROW(loop.Frame(-1), std::invalid_argument);
    EXPECT_THROW(loop.SetTimeScale(-0.5f), std::invalid_argument);
    EXPECT_THROW(loop.SetFixedDeltaTime(0), std::invalid_argument);
    // The refused frame of -1 must not have been counted, so this one is frame 1.
    loop.Frame(0.01);
    EXPECT_EQ(loop.frameCount(), 1);
}

}  // namespace
}  // namespace Engine
