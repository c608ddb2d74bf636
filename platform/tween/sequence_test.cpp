/*
 * Drives sequences through an engine runtime on a manual clock and checks the values, durations
 * and callback order that result. A test builds tweens whose setters write the fixture's floats,
 * puts them in a sequence, then steps the loop by fixed amounts. The loop advances the sequence,
 * the sequence positions its children, and their callbacks append names to a shared event list.
 * GoogleTest makes a new fixture for each test, so no tween, value or event carries over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/tween/tween.h"

namespace Tween {
namespace {

// The clock is declared before the runtime because the runtime's initializer takes its address;
// reverse destruction order then keeps the clock alive until the runtime is gone.
struct SequenceFixture : ::testing::Test {
    Engine::ManualClock clock;
    std::optional<Engine::Runtime> rt{std::in_place, Engine::RuntimeOptions{.clock = &clock}};
    float x = 0, y = 0;
    std::vector<std::string> events;

    // Raises the frame delta limit so that large steps such as Frame(1.75) or Frame(2) reach the
    // tweens whole.
    SequenceFixture() { rt->loop().SetMaximumDeltaTime(10); }

    void Frame(double dt) { rt->loop().Frame(dt); }
    // x after each of n frames of dt.
    std::vector<float> SampleX(int n, double dt) {
        std::vector<float> seen;
        for (int i = 0; i < n; ++i) {
            Frame(dt);
            seen.push_back(x);
        }
        return seen;
    }

    // The getter is read when the tween starts, not here, so the start value depends on what ran
    // before. Linear replaces the OutQuad default, which keeps expected values proportional to
    // time: halfway from 1 to 3 is 2.
    TweenerHandle<float> ToX(float end, float duration) {
        return To([this] { return x; }, [this](float v) { x = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    TweenerHandle<float> ToY(float end, float duration) {
        return To([this] { return y; }, [this](float v) { y = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    // Logs four lifecycle events under one name. It is a template so that tweeners and sequences
    // come back as their own handle type and can still be chained.
    template <class H>
    H Named(H t, const std::string& name) {
        t.OnStart([this, name] { events.push_back(name + ".start"); })
            .OnStepComplete([this, name] { events.push_back(name + ".step"); })
            .OnComplete([this, name] { events.push_back(name + ".complete"); })
            .OnKill([this, name] { events.push_back(name + ".kill"); });
        return t;
    }
};

TEST_F(SequenceFixture, AppendJoinAndIntervalPlaceTheTimeline) {
    // A and B together over [0, 1], a gap to 1.5, then C over [1.5, 2.5].
    auto s = Named(Sequence(), "s");
    // Append puts A at 0, Join puts B at the same start, and the interval moves the end from 1 to
    // 1.5, where C is appended next.
    s.Append(Named(ToX(1, 1), "A")).Join(Named(ToY(1, 1), "B")).AppendInterval(0.5f);
    s.Append(Named(ToX(3, 1), "C"));
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    // The seventh frame ends at 1.75, a quarter into C: 1 + (3 - 1) * 0.25 = 1.5.
    EXPECT_EQ(SampleX(10, 0.25),
              (std::vector<float>{0.25f, 0.5f, 0.75f, 1, 1, 1, 1.5f, 2, 2.5f, 3}));
    EXPECT_FLOAT_EQ(y, 1);
    // C captured its start value (1) when it started, not when it was made.
    EXPECT_EQ(events, (std::vector<std::string>{"s.start", "A.start", "B.start", "A.step",
                                                "A.complete", "B.step", "B.complete", "C.start",
                                                "C.step", "C.complete", "s.step", "s.complete",
                                                "A.kill", "B.kill", "C.kill", "s.kill"}));
    EXPECT_FALSE(s.IsActive());
}

// Before the Prepend, A is at 0, B and C at 1, D, E and F at 0.25, and the callback at 2. The
// callback counts as a child, which makes eight with P.
TEST_F(SequenceFixture, InsertPrependAndJoinPoints) {
    std::vector<std::pair<std::string, float>> starts;
    auto s = Sequence();
    auto mark = [&](const std::string& name, float duration) {
        // Records the sequence's own position at the moment a child starts. The lambda holds s by
        // reference, so s has to outlive the frames below.
        return ToY(1, duration).OnStart([&starts, &s, name] {
            starts.emplace_back(name, s.Elapsed());
        });
    };
    s.Append(mark("A", 1)).Append(mark("B", 1)).Join(mark("C", 0.5f));  // C joins B at 1
    s.Insert(0.25f, mark("D", 0.25f)).Join(mark("E", 0.25f));           // E joins D at 0.25
    s.AppendCallback([] {}).Join(mark("F", 0.25f));  // callbacks do not move the join point
    s.Prepend(mark("P", 0.5f));                      // everything else moves 0.5 later
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    EXPECT_EQ(s.ChildCount(), 8);
    for (int i = 0; i < 10; ++i)
        Frame(0.25);
    // A child starts in the first frame that reaches its slot. P sits at 0 but is first rendered
    // when the 0.25 frame ends, hence 0.25. D, E and F at 0.75 keep the order in which they were
    // added.
    EXPECT_EQ(starts, (std::vector<std::pair<std::string, float>>{{"P", 0.25f},
                                                                  {"A", 0.5f},
                                                                  {"D", 0.75f},
                                                                  {"E", 0.75f},
                                                                  {"F", 0.75f},
                                                                  {"B", 1.5f},
                                                                  {"C", 1.5f}}));
}

// The first slot lasts 0.5 + 1 = 1.5 seconds, so the second tween runs from 1.5 to 2.5. The first
// sample is 0 because the delay has only just run out.
TEST_F(SequenceFixture, AChildsDelayIsPartOfItsSlot) {
    auto s = Sequence().Append(ToX(1, 1).SetDelay(0.5f)).Append(ToX(2, 1));
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    EXPECT_EQ(SampleX(5, 0.5), (std::vector<float>{0, 0.5f, 1, 1.5f, 2}));
}

// One row of the loop table: the same timeline is run with a different loop type and must give
// these samples.
struct SeqLoopCase {
    LoopType type;
    std::vector<float> expected;  // x after each 0.5 s frame
    int firstChildCompletes;      // a child completes in every forward pass
};

class SequenceLoops : public SequenceFixture, public ::testing::WithParamInterface<SeqLoopCase> {};

TEST_P(SequenceLoops, LoopsReplayOrReverseTheTimeline) {
    // x: 0 -> 1 over [0, 1], a 0.5 s pause, then to 2 over [1.5, 2.5]; two loops.
    int steps = 0, innerCompletes = 0, completes = 0;
    auto s = Sequence()
                 .Append(ToX(1, 1).OnComplete([&] { ++innerCompletes; }))
                 .AppendInterval(0.5f)
                 .Append(ToX(2, 1))
                 .SetLoops(2, GetParam().type)
                 .OnStepComplete([&] { ++steps; })
                 .OnComplete([&] { ++completes; });
    // The timeline lasts 2.5 s, so two loops end at the tenth frame. The eleventh runs after the
    // automatic kill and must leave x alone.
    EXPECT_EQ(SampleX(11, 0.5), GetParam().expected);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completes, 1);
    // A Yoyo return moves the first child backwards, and a backward move runs no completion
    // callback, so the count stays at 1. Restart plays it forward twice.
    EXPECT_EQ(innerCompletes, GetParam().firstChildCompletes);
    EXPECT_FALSE(s.IsActive());
}

INSTANTIATE_TEST_SUITE_P(
    Table, SequenceLoops,
    ::testing::Values(
        // Restart rewinds every child: at 2.5 s the second loop starts again from 0.
        SeqLoopCase{LoopType::Restart, {0.5f, 1, 1, 1.5f, 0, 0.5f, 1, 1, 1.5f, 2, 2}, 2},
        // Yoyo plays the timeline back: each child moves back in its own slot.
        SeqLoopCase{LoopType::Yoyo, {0.5f, 1, 1, 1.5f, 2, 1.5f, 1, 1, 0.5f, 0, 0}, 1}));

TEST_F(SequenceFixture, RestartLoopsCatchUpInOneLargeStep) {
    int steps = 0, aCompletes = 0;
    Sequence()
        .Append(ToX(1, 0.5f).OnComplete([&] { ++aCompletes; }))
        .SetLoops(5)
        .OnStepComplete([&] { ++steps; });
    // 1.75 = 3 * 0.5 + 0.25. The whole passes inside the frame are still played to their ends one
    // by one, so no callback is lost.
    Frame(1.75);  // three loops done, the fourth halfway
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(aCompletes, 3);
    EXPECT_FLOAT_EQ(x, 0.5f);
}

TEST_F(SequenceFixture, TheSequenceEaseRemapsTheWholeTimeline) {
    auto s = Sequence().Append(ToX(1, 1)).Append(ToX(2, 1)).SetEase(Ease::InQuad);
    Frame(1);  // timeline at 2 * 0.25 = 0.5
    EXPECT_FLOAT_EQ(x, 0.5f);
    Frame(0.5);  // 2 * 0.5625 = 1.125
    // The first child has ended at 1 and the second is 0.125 into its slot: 1 + 0.125.
    EXPECT_FLOAT_EQ(x, 1.125f);
    Frame(0.5);
    EXPECT_FLOAT_EQ(x, 2);
    EXPECT_FALSE(s.IsActive());
}

// An empty timeline has zero length, so it counts as one finished cycle as soon as it is updated,
// however small the frame is. The default auto-kill follows in the same update.
TEST_F(SequenceFixture, AnEmptySequenceCompletesAtTheNextUpdate) {
    bool done = false, killed = false;
    auto s = Sequence().OnComplete([&] { done = true; }).OnKill([&] { killed = true; });
    EXPECT_FALSE(done);
    Frame(0.001);
    EXPECT_TRUE(done);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(s.IsActive());

    // With a delay it waits for the delay first.
    done = false;
    Sequence().SetDelay(0.5f).OnComplete([&] { done = true; });
    Frame(0.25);
    EXPECT_FALSE(done);
    // The delay total is now 0.25 + 0.25 = 0.5. Reaching the delay exactly is enough, and the
    // empty timeline completes in that frame.
    Frame(0.25);
    EXPECT_TRUE(done);
}

// Children with equal start times run in the order they were added, so A.start comes before "zero"
// although both are at 0. The second "zero" belongs to the frame that ends loop one, because the
// next loop begins at once. A.start appears once, since a replay does not start the child again.
TEST_F(SequenceFixture, CallbacksRunWhenTheTimelinePassesThemOncePerLoop) {
    auto s = Sequence();
    s.Append(Named(ToX(1, 1), "A"))
        .InsertCallback(0.5f, [&] { events.push_back("mid"); })
        .AppendCallback([&] { events.push_back("end"); })
        .InsertCallback(0, [&] { events.push_back("zero"); })
        .SetLoops(2)
        .OnStepComplete([&] { events.push_back("s.step"); });
    for (int i = 0; i < 4; ++i)
        Frame(0.5);
    EXPECT_EQ(events, (std::vector<std::string>{"A.start", "zero", "mid", "A.step", "A.complete",
                                                "end", "s.step", "zero", "mid", "A.step",
                                                "A.complete", "end", "s.step", "A.kill"}));
}

// One outer loop is 0.5 s of gap plus the 1 s inner sequence. Duration(false) leaves the loops out
// and gives 1.5, while the twelve frames cover both loops, 3 s. Rewinding the outer sequence also
// rewinds the inner one and its children.
TEST_F(SequenceFixture, NestedSequencesKeepTheirOwnTimeline) {
    auto inner = Sequence().Append(ToX(1, 0.5f)).Append(ToX(0, 0.5f));
    auto outer = Sequence().AppendInterval(0.5f).Append(inner).SetLoops(2);
    EXPECT_FLOAT_EQ(outer.Duration(false), 1.5f);
    EXPECT_EQ(SampleX(12, 0.25),
              (std::vector<float>{0, 0, 0.5f, 1, 0.5f, 0, 0, 0, 0.5f, 1, 0.5f, 0}));
    EXPECT_FALSE(inner.IsActive());
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(SequenceFixture, KillingASequenceKillsItsChildren) {
    auto a = Named(ToX(1, 1), "A");
    auto inner = Named(Sequence(), "inner").Append(Named(ToY(1, 1), "B"));
    auto s = Named(Sequence(), "s").Append(a).Join(inner);
    Frame(0.5);
    // Drops the start events so that only the kill order is compared.
    events.clear();
    s.Kill();
    // A sequence kills its children before running its own kill callback, so the nested B reports
    // before inner, and s comes last.
    EXPECT_EQ(events, (std::vector<std::string>{"A.kill", "B.kill", "inner.kill", "s.kill"}));
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(inner.IsActive());
    Frame(0.5);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 0.5f);
}

// The wrapper a stream adapter builds around a tween: a sequence that reports
// once, on its kill, whether it ran to its end.
struct EndProbe {
    std::vector<bool> ends;
    SequenceHandle Wrap(const TweenHandle& tween) {
        // The flag is shared because both callbacks outlive this call. OnComplete runs before the
        // kill, so OnKill reads the final answer. Auto-kill is what makes a normal end report at
        // all.
        auto finished = std::make_shared<bool>(false);
        return Sequence()
            .SetAutoKill(true)
            .Join(tween)
            .OnComplete([finished] { *finished = true; })
            .OnKill([this, finished] { ends.push_back(*finished); });
    }
};

TEST_F(SequenceFixture, KillAndCompleteOnANestedTweenActOnItsOutermostSequence) {
    EndProbe probe;
    auto t = ToX(1, 1);
    auto wrapper = probe.Wrap(t);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsInSequence());
    Frame(0.5);
    // The call goes up to the wrapper, which dies without completing and therefore records false.
    t.Kill();  // cut short
    EXPECT_EQ(probe.ends, std::vector<bool>{false});
    EXPECT_FALSE(wrapper.IsActive());
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsComplete());

    auto u = ToY(1, 1);
    probe.Wrap(u);
    Frame(0.25);
    // Also redirected: the wrapper jumps to its end, y gets its end value, and auto-kill then
    // records true.
    u.Complete();
    EXPECT_FLOAT_EQ(y, 1);
    EXPECT_EQ(probe.ends, (std::vector<bool>{false, true}));
    EXPECT_TRUE(u.IsComplete());

    // The first tween was cut off at 0.5, so x is put back before v reads its start value.
    x = 0;
    auto v = ToX(1, 1);
    probe.Wrap(v);
    for (int i = 0; i < 4; ++i)
        Frame(0.25);
    EXPECT_EQ(probe.ends, (std::vector<bool>{false, true, true}));
}

TEST_F(SequenceFixture, ANestedTweenIsDrivenByTheSequenceOnly) {
    Engine::LogCapture log;
    auto t = ToX(1, 1);
    t.Pause();  // ignored once nested: the sequence drives it
    auto s = Sequence().AppendInterval(1).Append(t);
    Frame(0.5);
    EXPECT_FLOAT_EQ(x, 0) << "the manager must not step a nested tween on its own";
    t.Play();
    t.Restart();
    t.Goto(0.5f);
    t.SetDelay(3).SetLoops(4);
    // Five refused calls: Play, Restart, Goto, SetDelay and SetLoops. The earlier Pause came
    // before nesting and logs nothing.
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 5u);
    EXPECT_FLOAT_EQ(t.Delay(), 0);
    // The sequence is now at 1.5, so t is 0.5 into its slot. Its own paused flag has no effect, as
    // a sequence positions children directly.
    Frame(1);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_TRUE(t.IsPlaying()) << "a nested tween reports its sequence's play state";
    s.Pause();
    EXPECT_FALSE(t.IsPlaying());
}

TEST_F(SequenceFixture, BuildingIsRefusedWhereItWouldBreakTheTimeline) {
    Engine::LogCapture log;
    auto started = Sequence().Append(ToX(1, 1));
    Frame(0.25);
    // Three refusals: once started, a sequence takes no tween, interval or callback.
    started.Append(ToY(1, 1)).AppendInterval(1).AppendCallback([] {});
    EXPECT_EQ(started.ChildCount(), 1);
    EXPECT_FLOAT_EQ(started.Duration(), 1);

    auto s = Sequence();
    auto dead = ToY(1, 1);
    dead.Kill();
    auto owned = ToY(1, 1);
    auto other = Sequence().Append(owned);
    // Three more: a killed tween, one owned by another sequence, and the sequence itself.
    s.Append(dead).Append(owned).Append(s);
    auto inner = Sequence();
    auto outer = Sequence().Append(inner);
    s.Append(outer);
    outer.Append(s);          // would contain itself through s
    inner.Append(ToY(1, 1));  // inner is nested: its slot is fixed
    EXPECT_EQ(s.ChildCount(), 1);
    EXPECT_EQ(inner.ChildCount(), 0);
    // The count is 3 + 3, plus the cycle through outer and the append to the nested inner.
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 8u);
    EXPECT_TRUE(log.Contains("cannot contain itself"));
    EXPECT_TRUE(log.Contains("already in a sequence"));
}

TEST_F(SequenceFixture, AnInfinitelyLoopingChildRunsOnce) {
    Engine::LogCapture log;
    auto s = Sequence().Append(ToX(1, 1).SetLoops(-1)).Append(ToY(1, 1));
    // The endless child is cut to one loop and takes 1 s, so the second tween has a finite place
    // to start.
    EXPECT_FLOAT_EQ(s.Duration(), 2);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "infinite loops"));
}

TEST_F(SequenceFixture, RestartingAFinishedSequenceReplaysFromTheFirstStartValue) {
    auto s = Sequence().Append(Named(ToX(1, 1), "A")).Append(ToX(5, 1)).SetAutoKill(false);
    Frame(2);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_TRUE(s.IsComplete());
    s.Restart();
    // Rewinding writes start values from the latest child to the earliest: first 1, then 0. The 0
    // stays.
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_EQ(SampleX(4, 0.5), (std::vector<float>{0.5f, 1, 3, 5}));
    // No second A.start, since the start value captured at first is reused, and no A.kill, since
    // auto-kill is off.
    EXPECT_EQ(events, (std::vector<std::string>{"A.start", "A.step", "A.complete", "A.step",
                                                "A.complete"}));
}

TEST_F(SequenceFixture, GotoOnASequence) {
    auto s = Sequence().Append(ToX(1, 1)).Append(ToX(3, 1)).SetAutoKill(false);
    // Jumping over the first child still plays it to its end, so the second starts from 1 and is
    // halfway to 3: 2.
    s.Goto(1.5f);
    EXPECT_FLOAT_EQ(x, 2);
    s.Goto(0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    // Goto left the sequence paused, so this frame changes nothing.
    Frame(1);
    EXPECT_FLOAT_EQ(x, 0.5f);
}

TEST_F(SequenceFixture, UnscaledSequencesRunAtTimeScaleZero) {
    // The update type is set on the sequence alone. Its child has no clock of its own and follows.
    Sequence().Append(ToX(1, 1)).SetUpdate(UpdateType::Unscaled);
    rt->loop().SetTimeScale(0);
    Frame(0.5);
    EXPECT_FLOAT_EQ(x, 0.5f);
}

TEST_F(SequenceFixture, AChildCallbackThatKillsTheSequenceStopsItSafely) {
    // Declared before it is assigned so that the callback can capture it by reference and find the
    // finished handle later.
    SequenceHandle s;
    s = Sequence()
            .Append(ToX(1, 0.5f).OnComplete([&] { s.Kill(); }))
            .Join(ToY(1, 1))
            .Append(ToX(5, 1));
    // The first child ends at 0.5 and kills the sequence while its children are being rendered.
    // The joined ToY comes next in order and is not reached.
    Frame(0.75);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FLOAT_EQ(y, 0) << "killed before the later children rendered";
    Frame(1);
    EXPECT_FLOAT_EQ(x, 1);
}

TEST_F(SequenceFixture, FailingChildSetterKillsTheWholeSequence) {
    Engine::LogCapture log;
    bool killed = false;
    auto s =
        Sequence()
            .Append(To([] { return 0.0f; }, [](float) { throw std::runtime_error("gone"); }, 1, 1))
            .OnKill([&] { killed = true; });
    // The setter's exception does not leave Frame. It is logged and the outermost sequence is
    // killed, which runs OnKill.
    Frame(0.25);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "gone"));
}

}  // namespace
}  // namespace Tween
