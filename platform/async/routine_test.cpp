/*
 * Steps routines by hand, without a runner or frame loop, to pin down what a call to Step does: it
 * runs the body to its next pause, returns true while the routine is unfinished and false at its
 * end, and rethrows an exception that leaves the body. Step does not look at times or predicates,
 * so a routine paused for 2.5 s goes on at once, whereas a pending task holds it. A nested routine
 * is stepped through its parent, whose pause() shows the inner pause. The coroutines record their
 * progress in a trace or counter for the tests to compare.
 */
#include "platform/async/routine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace Async {
namespace {

using Trace = std::vector<std::string>;

Routine Pauses(int n, int& ran) {
    ++ran;
    for (int i = 0; i < n; ++i) {
        co_yield nullptr;
        ++ran;
    }
}

// Steps until finished; returns how many steps that took.
int StepsToFinish(Routine& r, int limit = 100) {
    int steps = 0;
    // The limit turns a routine that never finishes into a wrong count instead of a hang. The step
    // that returns false is counted too, so an already finished routine gives 1.
    while (steps < limit) {
        ++steps;
        if (!r.Step()) break;
    }
    return steps;
}

class PauseCount : public ::testing::TestWithParam<int> {};

TEST_P(PauseCount, NPausesTakeNPlusOneSteps) {
    int n = GetParam();
    int ran = 0;
    Routine r = Pauses(n, ran);
    EXPECT_FALSE(r.started());
    EXPECT_EQ(ran, 0) << "a routine runs nothing before its first step";
    EXPECT_EQ(StepsToFinish(r), n + 1);
    EXPECT_EQ(ran, n + 1);
    EXPECT_TRUE(r.done());
    EXPECT_FALSE(r.Step());
}

INSTANTIATE_TEST_SUITE_P(Table, PauseCount, ::testing::Values(0, 1, 3));

Routine ThrowsAfter(int pauses) {
    for (int i = 0; i < pauses; ++i)
        co_yield NextFrame{};
    // The co_yield above makes this a coroutine even when pauses is 0, so the exception comes from
    // the first Step and not from the call that creates the routine.
    throw std::runtime_error("step failed");
}

class ThrowAfter : public ::testing::TestWithParam<int> {};

TEST_P(ThrowAfter, StepRethrowsOnceAndThenReportsFinished) {
    Routine r = ThrowsAfter(GetParam());
    for (int i = 0; i < GetParam(); ++i)
        ASSERT_TRUE(r.Step());
    try {
        r.Step();
        FAIL() << "Step did not rethrow";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "step failed");
    }
    EXPECT_TRUE(r.done());
    // The exception is handed out once; after it the routine counts as finished, and further steps
    // neither throw nor run anything.
    EXPECT_FALSE(r.Step());
    EXPECT_FALSE(r.Step());
}

INSTANTIATE_TEST_SUITE_P(Table, ThrowAfter, ::testing::Values(0, 2));

Routine YieldsEachPause() {
    co_yield WaitForSeconds{2.5};
    co_yield WaitForSecondsRealtime{1};
    co_yield WaitUntil{[] { return true; }};
    co_yield WaitForEndOfFrame{};
    co_yield nullptr;
}

TEST(Routine, PauseReportsTheValueOfTheCurrentYield) {
    Routine r = YieldsEachPause();
    // Before the first step there is no yield to report, and pause() gives NextFrame.
    EXPECT_TRUE(std::holds_alternative<NextFrame>(r.pause()));
    ASSERT_TRUE(r.Step());
    ASSERT_TRUE(std::holds_alternative<WaitForSeconds>(r.pause()));
    EXPECT_EQ(std::get<WaitForSeconds>(r.pause()).seconds, 2.5);
    ASSERT_TRUE(r.Step());
    EXPECT_TRUE(std::holds_alternative<WaitForSecondsRealtime>(r.pause()));
    ASSERT_TRUE(r.Step());
    // Step has not called this predicate to decide whether to go on; evaluating it is left to
    // whoever drives the routine.
    EXPECT_TRUE(std::get<WaitUntil>(r.pause()).predicate());
    ASSERT_TRUE(r.Step());
    EXPECT_TRUE(std::holds_alternative<WaitForEndOfFrame>(r.pause()));
    ASSERT_TRUE(r.Step());
    EXPECT_TRUE(std::holds_alternative<NextFrame>(r.pause()));
    EXPECT_FALSE(r.Step());
}

Routine Child(Trace& t, int pauses) {
    t.push_back("child start");
    for (int i = 0; i < pauses; ++i) {
        // Pauses of 1 s, 2 s and so on differ, so a test can tell from pause() which yield the
        // child has reached.
        co_yield WaitForSeconds{double(i + 1)};
        t.push_back("child " + std::to_string(i + 1));
    }
}

Routine Parent(Trace& t, int childPauses) {
    t.push_back("parent start");
    co_yield Child(t, childPauses);
    t.push_back("parent after child");
    co_yield nullptr;
    t.push_back("parent end");
}

TEST(Routine, NestedRoutineStartsInTheSameStepAndParentGoesOnWhenItFinishes) {
    Trace t;
    Routine r = Parent(t, 2);
    std::vector<Trace> perStep;
    bool more = true;
    // The trace of the step that returns false has to be kept as well, as it holds "parent end";
    // so the flag is tested only after the push.
    while (more) {
        t.clear();
        more = r.Step();
        perStep.push_back(t);
    }
    EXPECT_EQ(perStep, (std::vector<Trace>{
                           {"parent start", "child start"},
                           {"child 1"},
                           {"child 2", "parent after child"},
                           {"parent end"},
                       }));
}

TEST(Routine, PauseOfAParentIsTheNestedRoutinesPause) {
    Trace t;
    Routine r = Parent(t, 2);
    r.Step();
    ASSERT_TRUE(std::holds_alternative<WaitForSeconds>(r.pause()));
    EXPECT_EQ(std::get<WaitForSeconds>(r.pause()).seconds, 1.0);
    r.Step();
    EXPECT_EQ(std::get<WaitForSeconds>(r.pause()).seconds, 2.0);
}

TEST(Routine, NestedRoutineThatFinishesAtOnceAddsNoStep) {
    Trace t;
    Routine r = Parent(t, 0);
    // Step 1 runs the parent, the whole child and the parent again up to its own pause; step 2
    // ends it. The childless yield costs nothing extra.
    EXPECT_EQ(StepsToFinish(r), 2);
}

Routine Recovers(Trace& t) {
    try {
        co_yield ThrowsAfter(1);
    } catch (const std::runtime_error& e) {
        t.push_back(std::string("caught ") + e.what());
    }
    // Placed after the handler because C++ does not allow co_yield inside a catch block.
    co_yield nullptr;
    t.push_back("went on");
}

TEST(Routine, ExceptionOfANestedRoutineIsThrownAtTheParentsYield) {
    Trace t;
    Routine r = Recovers(t);
    EXPECT_TRUE(r.Step());
    EXPECT_TRUE(r.Step());  // the child throws; the parent catches and pauses again
    EXPECT_EQ(t, Trace{"caught step failed"});
    EXPECT_FALSE(r.Step());
    EXPECT_EQ(t.back(), "went on");
}

Routine AwaitsTask(Task<int> task, Trace& t) {
    int v = co_await task;
    t.push_back("got " + std::to_string(v));
}

// Unlike a timed pause, an unfinished task is checked by Step itself: the second call returns true
// and leaves the body at its co_await.
TEST(Routine, AwaitedTaskHoldsTheRoutineUntilItCompletesHoweverOftenItIsStepped) {
    TaskCompletionSource<int> tcs;
    Trace t;
    Routine r = AwaitsTask(tcs.task(), t);
    EXPECT_TRUE(r.Step());
    EXPECT_TRUE(std::holds_alternative<WaitForTask>(r.pause()));
    EXPECT_TRUE(r.Step());
    EXPECT_TRUE(t.empty());
    tcs.SetResult(9);
    EXPECT_FALSE(r.Step());
    EXPECT_EQ(t, Trace{"got 9"});
}

TEST(Routine, AwaitingACompletedTaskDoesNotPause) {
    Trace t;
    Routine r = AwaitsTask(Task<int>::FromResult(3), t);
    EXPECT_FALSE(r.Step());
    EXPECT_EQ(t, Trace{"got 3"});
}

TEST(Routine, AwaitingAFaultedTaskThrowsInTheBody) {
    Trace t;
    TaskCompletionSource<int> tcs;
    Routine r = AwaitsTask(tcs.task(), t);
    r.Step();
    tcs.SetException(std::make_exception_ptr(std::out_of_range("gone")));
    // AwaitsTask does not catch the exception, so it leaves through Step and ends the routine
    // before "got" is recorded.
    EXPECT_THROW(r.Step(), std::out_of_range);
    EXPECT_FALSE(r.Step());
    EXPECT_TRUE(t.empty());
}

Routine YieldsTask(Task<void> task, Trace& t) {
    // Yielding a task only waits for it, while co_await would rethrow its error here. The body
    // therefore has to look at the task's state itself.
    co_yield task;
    t.push_back(task.IsFaulted() ? "faulted" : "done");
}

TEST(Routine, YieldedTaskWaitsForCompletionWithoutRethrowing) {
    Trace t;
    TaskCompletionSource<void> tcs;
    Routine r = YieldsTask(tcs.task(), t);
    r.Step();
    EXPECT_TRUE(r.Step());
    tcs.SetException(std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_FALSE(r.Step());
    EXPECT_EQ(t, Trace{"faulted"});
}

TEST(Routine, StepFunctionDrivesAHandWrittenStateMachine) {
    int state = 0;
    Routine r = Routine::FromStep([&] { return ++state < 3; });
    EXPECT_EQ(StepsToFinish(r), 3);
    EXPECT_EQ(state, 3);
    // Once the function has returned false it is not called again, which is why state stays at 3.
    EXPECT_FALSE(r.Step());
    EXPECT_EQ(state, 3);

    Routine failing = Routine::FromStep([]() -> bool { throw std::runtime_error("broken"); });
    EXPECT_THROW(failing.Step(), std::runtime_error);
    EXPECT_FALSE(failing.Step());
}

TEST(Routine, EmptyRoutinesFinishAtTheFirstStep) {
    Routine empty;
    EXPECT_TRUE(empty.done());
    EXPECT_FALSE(empty.Step());
    Routine emptyStep = Routine::FromStep(nullptr);
    EXPECT_FALSE(emptyStep.Step());
    int ran = 0;
    Routine moved = Pauses(1, ran);
    Routine target = std::move(moved);
    // A moved-from routine acts like an empty one; the coroutine now belongs to target, which
    // still has its pause ahead.
    EXPECT_FALSE(moved.Step());
    EXPECT_TRUE(target.Step());
}

TEST(Routine, SteppingFromInsideItsOwnStepIsRefused) {
    // The lambda needs the address of the routine that is built from it, so the pointer is set
    // after construction and before the first step.
    Routine* self = nullptr;
    bool refused = false;
    Routine r = Routine::FromStep([&] {
        try {
            self->Step();
        } catch (const std::logic_error&) {
            refused = true;
        }
        return false;
    });
    self = &r;
    // The inner call is refused with an exception caught in the lambda, so the outer step still
    // finishes normally.
    EXPECT_FALSE(r.Step());
    EXPECT_TRUE(refused);
}

// The unnamed namespace keeps this type apart from the Tracker in the runner's tests, which has
// the same name in the same outer namespace.
struct Tracker {
    explicit Tracker(int& d) : destroyed(d) {}
    Tracker(const Tracker&) = delete;
    ~Tracker() { ++destroyed; }
    int& destroyed;
};

Routine HoldsTracker(int& destroyed, bool nest) {
    Tracker tracker(destroyed);
    // The outer routine stays suspended at this yield while the nested one is paused, so two
    // trackers are alive at that point.
    if (nest) co_yield HoldsTracker(destroyed, false);
    co_yield nullptr;
}

TEST(Routine, DestroyingAnUnfinishedRoutineFreesItsFramesAndNestedOnes) {
    int destroyed = 0;
    {
        Routine r = HoldsTracker(destroyed, true);
        r.Step();
        EXPECT_EQ(destroyed, 0);
    }
    // Destroying the outer routine must also destroy the nested one it waits on: one tracker from
    // each coroutine frame makes 2.
    EXPECT_EQ(destroyed, 2);
}

}  // namespace
}  // namespace Async
