/*
 * Drives tweens, delayed calls and links through a runtime whose frames are stepped by hand, then
 * checks values and callback order. Most tests share one path: ToX builds a linear tween on the
 * fixture's x, Record logs its callbacks into events, Frame moves time on, and the expectations
 * read both between frames. A tween does nothing until a frame steps it, so the code between two
 * frames is where values are changed, handles used and links switched. Many steps are multiples of
 * 0.25 s, which floating point holds exactly, so whole vectors of values can be compared with ==.
 */
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/animation_curve.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/test_probe.h"

namespace Tween {
namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;

// Members are destroyed in reverse order, so the runtime goes while the clock it points to still
// exists. The runtime sits in an optional so that a test can end it early with rt.reset() and
// still read x and events.
struct TweenFixture : ::testing::Test {
    Engine::ManualClock clock;
    std::optional<Engine::Runtime> rt{std::in_place, Engine::RuntimeOptions{.clock = &clock}};
    float x = 0;
    std::vector<std::string> events;

    // Frames as long as asked: no cap on the scaled step.
    TweenFixture() { rt->loop().SetMaximumDeltaTime(10); }

    void Frame(double dt) { rt->loop().Frame(dt); }
    void Frames(int n, double dt) { rt->loop().RunFrames(n, dt); }

    // The getter and setter capture the fixture, so a test may change x before the tween starts
    // and have it picked up. The linear ease makes x proportional to time: 0 to 10 over 1 s gives
    // 2.5 after 0.25 s.
    TweenerHandle<float> ToX(float end, float duration) {
        return To([this] { return x; }, [this](float v) { x = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    // Records every callback of a tween under a name.
    template <class H>
    void Record(H& t, const std::string& name) {
        // Each setter returns the handle, which allows the chain. The name is captured by value
        // because callers pass temporary strings that are gone when the callbacks run.
        t.OnStart([this, name] { events.push_back(name + ".start"); })
            .OnStepComplete([this, name] { events.push_back(name + ".step"); })
            .OnComplete([this, name] { events.push_back(name + ".complete"); })
            .OnKill([this, name] { events.push_back(name + ".kill"); });
    }
};

TEST_F(TweenFixture, FloatTweenRunsOverItsDurationAndAutoKills) {
    auto t = ToX(10, 1);
    Record(t, "t");
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FLOAT_EQ(x, 0) << "nothing moves before the first tween update";
    Frame(0.25);
    EXPECT_FLOAT_EQ(x, 2.5f);
    Frame(0.5);
    EXPECT_FLOAT_EQ(x, 7.5f);
    // The start is recorded once, although two frames have moved the tween by now.
    EXPECT_TRUE(events == std::vector<std::string>{"t.start"});
    Frame(0.25);
    EXPECT_FLOAT_EQ(x, 10);
    // The last frame runs the end callbacks in a fixed order: cycle end, completion, then the
    // automatic kill.
    EXPECT_EQ(events, (std::vector<std::string>{"t.start", "t.step", "t.complete", "t.kill"}));
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    // One more frame shows that the finished tween no longer writes x.
    Frame(0.25);
    EXPECT_FLOAT_EQ(x, 10);
}

TEST_F(TweenFixture, FloatDurationsEndOnDoubleFrameSums) {
    // 3 x 0.1 in double is not 0.3f; the tween must still end on the third frame.
    bool done = false;
    ToX(1, 0.3f).OnComplete([&] { done = true; });
    // 0.3f is about 0.300000012 as a double, while the three steps sum to about 0.3, so an exact
    // comparison would leave the tween some 1.2e-8 s short of its end.
    Frames(3, 0.1);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(x, 1);
}

TEST_F(TweenFixture, VectorAndColorTweensInterpolatePerComponent) {
    Vector2 v2{0, 0};
    Vector3 v3{1, 2, 3};
    Vector4 v4{0, 0, 0, 0};
    Color c = Color::black();
    To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{4, -8}, 1).SetEase(Ease::Linear);
    To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3{3, 2, 1}, 1).SetEase(Ease::Linear);
    To([&] { return v4; }, [&](Vector4 v) { v4 = v; }, Vector4{1, 2, 3, 4}, 1)
        .SetEase(Ease::Linear);
    To([&] { return c; }, [&](Color v) { c = v; }, Color(1, 0.5f, 0, 0), 1).SetEase(Ease::Linear);
    Frame(0.25);
    EXPECT_EQ(v2, (Vector2{1, -2}));
    EXPECT_EQ(v3, (Vector3{1.5f, 2, 2.5f}));
    EXPECT_EQ(v4, (Vector4{0.25f, 0.5f, 0.75f, 1}));
    // Black starts with alpha 1 and the end value has alpha 0, so a quarter of the way alpha is
    // 0.75 while red has risen to 0.25.
    EXPECT_EQ(c, Color(0.25f, 0.125f, 0, 0.75f));
    Frame(0.75);
    EXPECT_EQ(v3, (Vector3{3, 2, 1}));
    EXPECT_EQ(c, Color(1, 0.5f, 0, 0));
}

TEST_F(TweenFixture, DefaultEaseIsOutQuad) {
    To([&] { return x; }, [&](float v) { x = v; }, 1, 1);
    Frame(0.5);
    // OutQuad at half time is 1 - (1 - 0.5)^2 = 0.75; a linear default would give 0.5.
    EXPECT_FLOAT_EQ(x, 0.75f);
}

TEST_F(TweenFixture, StartValueIsCapturedAfterTheDelay) {
    auto t = ToX(10, 1).SetDelay(0.5f);
    Record(t, "t");
    Frame(0.25);
    x = 6;  // changed during the delay: the tween starts from here
    EXPECT_TRUE(events.empty());
    // This frame uses up the delay exactly: the tween starts and reads x as 6, but no time is left
    // to move it.
    Frame(0.25);
    EXPECT_EQ(events, std::vector<std::string>{"t.start"});
    EXPECT_FLOAT_EQ(x, 6);
    Frame(0.5);
    // Half of the way from the captured 6 to 10 is 8; a start value read at creation would have
    // given 5.
    EXPECT_FLOAT_EQ(x, 8);
    EXPECT_FLOAT_EQ(t.StartValue(), 6);
}

TEST_F(TweenFixture, TheFrameThatEndsTheDelayCarriesItsRemainder) {
    ToX(1, 1).SetDelay(0.25f);
    Frame(0.5);
    // Of the 0.5 s step, 0.25 s finish the delay and the other 0.25 s already move the tween.
    EXPECT_FLOAT_EQ(x, 0.25f);
}

TEST_F(TweenFixture, ScaledTweensStopAtTimeScaleZeroUnscaledOnesRun) {
    float u = 0;
    ToX(1, 1);
    To([&] { return u; }, [&](float v) { u = v; }, 1, 1)
        .SetEase(Ease::Linear)
        .SetUpdate(UpdateType::Unscaled);
    rt->loop().SetTimeScale(0);
    Frame(0.5);
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FLOAT_EQ(u, 0.5f);
    rt->loop().SetTimeScale(0.5f);
    // The scaled tween gets 0.5 * 0.5 = 0.25 s, its first movement; the unscaled one gets the full
    // 0.5 s again and ends.
    Frame(0.5);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FLOAT_EQ(u, 1);
}

TEST_F(TweenFixture, PerTweenTimeScaleMultipliesItsTime) {
    ToX(1, 1).SetTimeScale(2);
    // The tween's own scale turns the 0.25 s frame into 0.5 s.
    Frame(0.25);
    EXPECT_FLOAT_EQ(x, 0.5f);
}

struct LoopCase {
    LoopType type;
    std::vector<float> expected;  // after each 0.5 s frame of a 0 -> 1, 1 s tween with 3 loops
};

class TweenLoops : public TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

// Three cycles of 1 s take six frames; the seventh checks that the value holds once the tween is
// gone. A frame landing exactly on an inner cycle end shows the start of the next cycle, so
// Restart reads 0 there while Yoyo and Incremental read 1. At the last end Restart shows the end
// value instead.
TEST_P(TweenLoops, EachLoopTypeShapesTheCycles) {
    auto t = ToX(1, 1).SetLoops(3, GetParam().type);
    int steps = 0, completes = 0;
    t.OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
    std::vector<float> seen;
    for (int i = 0; i < 7; ++i) {
        Frame(0.5);
        seen.push_back(x);
    }
    EXPECT_EQ(seen, GetParam().expected);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

INSTANTIATE_TEST_SUITE_P(
    Table, TweenLoops,
    ::testing::Values(LoopCase{LoopType::Restart, {0.5f, 0, 0.5f, 0, 0.5f, 1, 1}},
                      LoopCase{LoopType::Yoyo, {0.5f, 1, 0.5f, 0, 0.5f, 1, 1}},
                      LoopCase{LoopType::Incremental, {0.5f, 1, 1.5f, 2, 2.5f, 3, 3}}));

TEST_F(TweenFixture, LargeStepsCatchUpEveryCycleEnd) {
    int steps = 0;
    ToX(1, 0.25f).SetLoops(4).OnStepComplete([&] { ++steps; });
    // 0.6 s covers two cycles of 0.25 s and leaves 0.1 s, which is 0.4 of the third; both passed
    // ends must report.
    Frame(0.6);
    EXPECT_EQ(steps, 2);
    EXPECT_NEAR(x, 0.4f, 1e-5f);
    // Far more time than the two remaining cycles need: the tween stops at its end and reports
    // just those two.
    Frame(5);
    EXPECT_EQ(steps, 4);
    EXPECT_FLOAT_EQ(x, 1);
}

TEST_F(TweenFixture, InfiniteLoopsNeverCompleteAndCompleteDoesNothing) {
    bool completed = false;
    auto t = ToX(1, 1).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
    Frames(45, 0.25);  // 11.25 s: twelfth cycle, running back
    // Eleven full cycles leave 0.25 s, and every other Yoyo cycle runs from 1 down to 0, so x is 1
    // - 0.25.
    EXPECT_FLOAT_EQ(x, 0.75f);
    EXPECT_EQ(t.CompletedLoops(), 11);
    t.Complete();
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FALSE(completed);
    // With endless loops there is no end to jump to, so asking for completion still kills but runs
    // no OnComplete.
    t.Kill(true);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(completed);
}

TEST_F(TweenFixture, ZeroDurationTweenEndsAtTheNextUpdate) {
    bool completed = false;
    // Endless cycles of zero length would never use up any time, so a zero duration has to end the
    // tween in one update whatever the loop count.
    ToX(5, 0).SetLoops(-1).OnComplete([&] { completed = true; });
    EXPECT_FLOAT_EQ(x, 0);
    Frame(0.01);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_TRUE(completed);
}

TEST_F(TweenFixture, KillWithoutCompletingLeavesTheValueAndSkipsOnComplete) {
    auto t = ToX(10, 1);
    Record(t, "t");
    Frame(0.5);
    t.Kill();
    EXPECT_EQ(events, (std::vector<std::string>{"t.start", "t.kill"}));
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_FALSE(t.IsComplete());
    // A dead handle does nothing.
    t.Restart();
    t.Play();
    t.Complete();
    t.Kill(true);
    // None of the calls on the dead handle may revive the tween, so x stays at the 5 it had when
    // killed and no event is added.
    Frame(1);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(TweenFixture, KillWithCompletingJumpsToTheEndFirst) {
    auto t = ToX(10, 1).SetLoops(2);
    Record(t, "t");
    Frame(0.25);
    t.Kill(true);
    EXPECT_FLOAT_EQ(x, 10);
    // The jump passes both cycle ends, so each is reported before the completion, just as if the
    // time had been played.
    EXPECT_EQ(events,
              (std::vector<std::string>{"t.start", "t.step", "t.step", "t.complete", "t.kill"}));
    EXPECT_TRUE(t.IsComplete());
}

TEST_F(TweenFixture, KillCompletingANeverStartedTweenStartsItFirst) {
    x = 3;
    auto t = ToX(10, 1).SetDelay(5);
    Record(t, "t");
    // No frame has run, so the kill itself skips the 5 s delay, captures 3 as the start value and
    // runs OnStart.
    t.Kill(true);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_EQ(events, (std::vector<std::string>{"t.start", "t.step", "t.complete", "t.kill"}));
}

TEST_F(TweenFixture, WithoutAutoKillAFinishedTweenStaysAndCanRestart) {
    auto t = ToX(10, 1).SetAutoKill(false).SetDelay(0.5f);
    Record(t, "t");
    // 1.5 s is the 0.5 s delay plus the 1 s duration, so the tween has just finished.
    Frames(3, 0.5);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsComplete());

    // Restart: back to the captured start value at once, the delay again, no second OnStart.
    t.Restart();
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FALSE(t.IsComplete());
    // This frame goes entirely to the repeated delay.
    Frame(0.5);
    EXPECT_FLOAT_EQ(x, 0);
    Frame(0.5);
    EXPECT_FLOAT_EQ(x, 5);
    // Passing false skips the delay, so the next 0.5 s already bring x to 5.
    t.Restart(false);
    Frame(0.5);
    EXPECT_FLOAT_EQ(x, 5);
    // Neither restarted run gets to its end, so step and complete are recorded just once.
    EXPECT_EQ(events, (std::vector<std::string>{"t.start", "t.step", "t.complete"}));
}

TEST_F(TweenFixture, PauseHoldsAndPlayGoesOn) {
    auto t = ToX(1, 1);
    Frame(0.25);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    Frame(0.5);
    EXPECT_FLOAT_EQ(x, 0.25f);
    // The 0.5 s that went by while paused are not caught up: the tween goes on from 0.25.
    t.TogglePause();
    Frame(0.25);
    EXPECT_FLOAT_EQ(x, 0.5f);
}

TEST_F(TweenFixture, RewindShowsTheStartAndPauses) {
    auto t = ToX(1, 1);
    Frame(0.5);
    t.Rewind();
    EXPECT_FLOAT_EQ(x, 0);
    Frame(0.5);
    EXPECT_FLOAT_EQ(x, 0);
    // Play starts from the rewound position, so 0.5 s lead to 0.5, not to the end.
    t.Play();
    Frame(0.5);
    EXPECT_FLOAT_EQ(x, 0.5f);
}

TEST_F(TweenFixture, GotoRendersThePositionAsIfPlayedThere) {
    int steps = 0;
    auto t = ToX(1, 1).SetLoops(3).SetAutoKill(false).OnStepComplete([&] { ++steps; });
    // Goto works before any frame has run. It passes the cycle ends at 1 s and 2 s, giving two
    // step callbacks, and lands 0.25 s into the third cycle.
    t.Goto(2.25f);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_EQ(steps, 2);
    EXPECT_FLOAT_EQ(t.Elapsed(), 2.25f);
    EXPECT_FLOAT_EQ(t.Elapsed(false), 0.25f);
    EXPECT_FALSE(t.IsPlaying());
    Frame(0.5);
    EXPECT_FLOAT_EQ(x, 0.25f) << "Goto without andPlay pauses";
    // Backwards: replayed from the start.
    t.Goto(1.5f, true);
    EXPECT_FLOAT_EQ(x, 0.5f);
    // The replay to 1.5 s passes the first cycle end once more, which makes the two earlier steps
    // three.
    EXPECT_EQ(steps, 3);
    Frame(0.25);
    EXPECT_FLOAT_EQ(x, 0.75f);
    // A position beyond the total of 3 s is held to the end.
    t.Goto(100);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FLOAT_EQ(x, 1);
}

TEST_F(TweenFixture, FromModes) {
    x = 4;
    auto back = ToX(10, 1).From();  // 10 -> 4
    Frame(0.25);
    // Starting at 10 and heading for the old value 4, a quarter of the way is 10 - 6 * 0.25 = 8.5.
    EXPECT_FLOAT_EQ(x, 8.5f);
    // Killed so that it does not go on writing x in the next case.
    back.Kill();

    x = 4;
    ToX(10, 1).From(2.0f).SetDelay(0.5f);  // 2 -> 10, jumping to 2 only at the start
    Frame(0.25);
    EXPECT_FLOAT_EQ(x, 4);
    Frame(0.25);
    EXPECT_FLOAT_EQ(x, 2);
    Frame(0.5);
    EXPECT_FLOAT_EQ(x, 6);
    KillAll();

    x = 4;
    auto rel = ToX(10, 1).SetRelative();  // 4 -> 14
    Frame(0.5);
    // The end value is taken as an offset: 4 + 10 = 14, and half of the way from 4 is 9.
    EXPECT_FLOAT_EQ(x, 9);
    EXPECT_FLOAT_EQ(rel.EndValue(), 14);
    rel.Kill();

    x = 4;
    // With true the given value is an offset from the current one: the tween starts at 4 - 2 = 2
    // and returns to 4, passing 3 at half time.
    ToX(-2, 1).From(true);  // 2 -> 4
    Frame(0.5);
    EXPECT_FLOAT_EQ(x, 3);
}

TEST_F(TweenFixture, FromAfterStartIsIgnored) {
    Engine::LogCapture log;
    auto t = ToX(10, 1);
    Frame(0.5);
    t.From(0.0f);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "From after the tween started"));
    Frame(0.5);
    EXPECT_FLOAT_EQ(x, 10);
}

TEST_F(TweenFixture, LinkKillsWhenTheTargetIsGoneAndHoldsWhileInactive) {
    bool alive = true, active = true;
    auto t = ToX(1, 1).SetLink([&] { return alive; }, [&] { return active; });
    Record(t, "t");
    Frame(0.25);
    active = false;
    // An inactive target holds the tween without pausing it: x stays, yet IsPlaying remains true
    // and no Play call is needed afterwards.
    Frame(0.5);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_TRUE(t.IsPlaying());
    active = true;
    Frame(0.25);
    EXPECT_FLOAT_EQ(x, 0.5f);
    // Paused first, to show that the link is checked even for a tween that is not advancing.
    t.Pause();
    alive = false;
    Frame(0.25);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(events, (std::vector<std::string>{"t.start", "t.kill"}));
}

TEST_F(TweenFixture, LinkPredicateThatThrowsCountsAsGone) {
    Engine::LogCapture log;
    // An exception from the predicate ends the tween as a false answer would, and its text goes to
    // the log.
    auto t = ToX(1, 1).SetLink([]() -> bool { throw std::runtime_error("object destroyed"); });
    Frame(0.25);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(log.Contains("object destroyed"));
}

TEST_F(TweenFixture, CustomEaseFunctionAndCurve) {
    ToX(1, 1).SetEase([](float t) { return t * t * t; });
    Frame(0.5);
    // The function receives the elapsed fraction: 0.5 cubed is 0.125.
    EXPECT_FLOAT_EQ(x, 0.125f);
    KillAll();

    x = 0;
    // A curve keyed over 0..2 s stands for the whole tween.
    ToX(1, 1).SetEase(Engine::AnimationCurve::Linear(0, 0, 2, 0.5f));
    Frame(0.5);
    // Half of the tween maps to curve time 1 of 2, where the line from 0 to 0.5 stands at 0.25.
    EXPECT_FLOAT_EQ(x, 0.25f);
    KillAll();

    x = 0;
    ToX(1, 1).SetEase(Ease::OutBack, 0, 0);  // no overshoot: OutCubic
    Frame(0.5);
    // OutCubic at half time is 1 - 0.5^3 = 0.875.
    EXPECT_FLOAT_EQ(x, 0.875f);
}

TEST_F(TweenFixture, CallbacksRunInOrderForEachUpdate) {
    auto t =
        ToX(1, 0.5f).SetLoops(2).OnUpdate([&] { events.push_back("update " + std::to_string(x)); });
    Record(t, "t");
    // Setting a callback replaces the one before, so the step recorded by Record never appears in
    // the list below.
    t.OnStepComplete([&] { events.push_back("step at " + std::to_string(x)); });
    Frame(0.25);
    // This step crosses the cycle end at 0.5 s, then goes 0.25 s into the second cycle, so it
    // yields a step at 1 followed by one update at 0.5.
    Frame(0.5);
    Frame(0.25);
    // A cycle end passed mid-step shows the end value and runs OnStepComplete
    // before the next cycle; the last end runs it after OnUpdate.
    EXPECT_EQ(events, (std::vector<std::string>{"t.start", "update 0.500000", "step at 1.000000",
                                                "update 0.500000", "update 1.000000",
                                                "step at 1.000000", "t.complete", "t.kill"}));
}

TEST_F(TweenFixture, CallbacksMayKillOrCreateTweensDuringTheUpdate) {
    float y = 0, z = 0;
    TweenHandle later;
    bool createdRanEarly = false;
    // Created first and therefore stepped first, so its callback can kill the tween behind it
    // before that one has had its turn in the same update.
    auto first = ToX(1, 1).OnUpdate([&] {
        later.Kill();  // not yet stepped this update
        // Created during the update: first stepped at the next one.
        To([&] { return z; }, [&](float v) { z = v; }, 1, 1).SetEase(Ease::Linear).OnStart([&] {
            createdRanEarly = rt->loop().frameCount() == 1;
        });
    });
    later = To([&] { return y; }, [&](float v) { y = v; }, 1, 1);
    Frame(0.25);
    // Stops the callback from creating a further tween in the second frame, which leaves one live
    // tween for the count at the end.
    first.Kill();
    EXPECT_FLOAT_EQ(y, 0);
    EXPECT_FALSE(later.IsActive());
    EXPECT_FLOAT_EQ(z, 0);
    Frame(0.25);
    EXPECT_FLOAT_EQ(z, 0.25f);
    EXPECT_FALSE(createdRanEarly);
    EXPECT_EQ(Manager().ActiveCount(), 1);
}

TEST_F(TweenFixture, ATweenMayKillOrRestartItselfFromItsCallbacks) {
    TweenerHandle<float> self;
    int updates = 0;
    // The callback captures the handle by reference because the handle is assigned only after the
    // callback has been set.
    self = ToX(1, 1).OnUpdate([&] {
        if (++updates == 2) self.Kill();
    });
    Frames(4, 0.25);
    EXPECT_EQ(updates, 2);
    EXPECT_FLOAT_EQ(x, 0.5f);

    x = 0;
    int runs = 0;
    TweenerHandle<float> again;
    // Each run takes two frames, so three runs need six of the eight. Restarting inside OnComplete
    // holds off the automatic kill that would follow it.
    again = ToX(1, 0.5f).OnComplete([&] {
        if (++runs < 3) again.Restart();
    });
    Frames(8, 0.25);
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(again.IsActive()) << "auto-killed after the run that did not restart";
}

TEST_F(TweenFixture, ACallbackMayReplaceItself) {
    int calls = 0;
    TweenerHandle<float> t;
    t = ToX(1, 1).OnUpdate([&] {
        ++calls;
        // Replaces the function that is running at this moment; it must stay alive until it
        // returns. The first frame adds 1 and the second runs the replacement, which gives 101.
        t.OnUpdate([&] { calls += 100; });
    });
    Frames(2, 0.25);
    EXPECT_EQ(calls, 101);
}

TEST_F(TweenFixture, AThrowingCallbackIsLoggedAndTheTweenGoesOn) {
    Engine::LogCapture log;
    ToX(1, 1).OnUpdate([] { throw std::runtime_error("boom in callback"); });
    Frames(2, 0.25);
    // The exception is caught on each of the two frames, and the tween's time still moves on.
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_TRUE(log.Contains("boom in callback"));
}

TEST_F(TweenFixture, AThrowingSetterKillsTheTween) {
    Engine::LogCapture log;
    int sets = 0;
    bool killed = false;
    auto t = To([] { return 0.0f; },
                [&](float) {
                    if (++sets == 2) throw std::runtime_error("setter broke");
                },
                1, 1)
                 .OnKill([&] { killed = true; });
    Frames(4, 0.25);
    // Four frames were played, but the second write threw and ended the tween, so the setter was
    // not called again. Unlike a failing callback, a failing setter is fatal, though OnKill still
    // runs.
    EXPECT_EQ(sets, 2);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "setter broke"));
}

TEST_F(TweenFixture, BadDurationsAreLoggedAndCountAsZero) {
    Engine::LogCapture log;
    ToX(3, -1);
    To([&] { return x; }, [&](float v) { x = v; }, 3, std::nanf(""));
    // One warning for the negative duration and one for NaN. Both tweens then behave as
    // zero-length ones and end on the next frame.
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 2u);
    Frame(0.01);
    EXPECT_FLOAT_EQ(x, 3);
}

TEST_F(TweenFixture, VirtualTweensAndDelayedCalls) {
    std::vector<float> values;
    Virtual(10, 20, 1, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear);
    int called = 0;
    DelayedCall(0.5f, [&] { ++called; });
    auto cancelled = DelayedCall(0.5f, [&] { called += 100; });
    Frame(0.25);
    // Killed a frame before it is due, so its 100 is never added.
    cancelled.Kill();
    Frame(0.25);
    EXPECT_EQ(called, 1);
    Frame(0.5);
    // The frames end at 0.25, 0.5 and 1 s, which map to these points between 10 and 20.
    EXPECT_EQ(values, (std::vector<float>{12.5f, 15, 20}));
    EXPECT_EQ(Manager().ActiveCount(), 0);
}

TEST_F(TweenFixture, KillByTargetAndKillAll) {
    // These two serve as addresses to match; their values play no part.
    int a = 0, b = 0;
    float y = 0;
    auto ta = ToX(1, 1).SetTarget(&a);
    auto tb = To([&] { return y; }, [&](float v) { y = v; }, 1, 1).SetTarget(&b);
    EXPECT_TRUE(IsTweening(&a));
    // Completing needs no frame: x is at its end value as soon as Kill returns.
    EXPECT_EQ(Kill(&a, true), 1);
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FALSE(IsTweening(&a));
    EXPECT_TRUE(tb.IsActive());
    EXPECT_EQ(Kill(nullptr), 0);
    EXPECT_EQ(KillAll(), 1);
    EXPECT_FALSE(tb.IsActive());
}

TEST_F(TweenFixture, TweensDieSilentlyWithTheirRuntime) {
    bool killed = false;
    auto t = ToX(1, 1).OnKill([&] { killed = true; });
    Frame(0.25);
    rt.reset();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(killed);
    // The handle has outlived its tween and runtime. Neither completing nor restarting may touch
    // x, which keeps the value of the last frame.
    t.Kill(true);
    t.Restart();
    EXPECT_FLOAT_EQ(x, 0.25f);
}

TEST_F(TweenFixture, ADefaultHandleIsInert) {
    TweenHandle h;
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    // Setters on an empty handle still return a handle, so a chain runs through without effect.
    h.SetEase(Ease::InQuad).SetDelay(1).OnComplete([] {});
    h.Kill(true);
    h.Restart();
    EXPECT_EQ(h.Duration(), 0);
}

TEST_F(TweenFixture, ATweenMadeOffTheMainThreadIsHandedToIt) {
    Engine::LogCapture log;
    // Joined before the first frame, so the add is already queued when that frame runs and x is
    // never used by two threads at once.
    std::thread([&] { ToX(1, 1); }).join();
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "off the main thread"));
    Frame(0.25);  // queued: added when this frame drains its queue
    EXPECT_FLOAT_EQ(x, 0);
    Frame(0.25);
    EXPECT_FLOAT_EQ(x, 0.25f);
}

TEST_F(TweenFixture, NoRuntimeIsAClearError) {
    rt.reset();
    // Creating a tween needs a current runtime and throws without one, whereas calls on dead
    // handles stay silent.
    EXPECT_THROW(ToX(1, 1), Engine::NoRuntimeError);
}

struct LinkCase {
    LinkBehaviour behaviour;
    float whileInactive;  // x after a frame with the object inactive
};

class GameObjectLink : public Engine::Testing::WorldFixture,
                       public ::testing::WithParamInterface<LinkCase> {};

TEST_P(GameObjectLink, FollowsTheObjectsLifeCycle) {
    Engine::GameObject& go = Make("Linked");
    float x = 0;
    auto t = To([&] { return x; }, [&](float v) { x = v; }, 1, 1)
                 .SetEase(Ease::Linear)
                 .SetLink(go, GetParam().behaviour);
    Frame(0.25);
    go.SetActive(false);
    Frame(0.25);
    EXPECT_FLOAT_EQ(x, GetParam().whileInactive);
    go.SetActive(true);
    Engine::Object::Destroy(go);
    Frame(0.25);  // destruction takes effect at the end of this frame
    // Taken after the frame that destroys the object, since that frame may still have moved x;
    // from here on it must not change.
    const float last = x;
    Frame(0.25);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(x, last);
}

INSTANTIATE_TEST_SUITE_P(Table, GameObjectLink,
                         ::testing::Values(LinkCase{LinkBehaviour::KillOnDestroy, 0.5f},
                                           LinkCase{LinkBehaviour::PauseWhileInactive, 0.25f}));

}  // namespace
}  // namespace Tween
