/*
 * Checks how long routines started on a component live: they follow the object's active state and
 * the component's existence, not its enabled flag. The routine under test adds one to a counter at
 * once and again on each frame, so the counter tells how many steps ran before it was stopped.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/async/routine.h"
#include "platform/engine/log.h"
#include "platform/engine/test_probe.h"
#include "platform/engine/world.h"

namespace Engine {
namespace {

using Testing::WorldFixture;

// Counts one step per frame, for ever.
Async::Routine Ticker(int& steps) {
    // The count is a reference kept in the suspended coroutine, so the caller's variable must
    // outlive every step.
    for (;;) {
        ++steps;
        co_yield Async::NextFrame{};
    }
}

// Exists because Component's constructor is protected and a routine needs a concrete component to
// start on.
class Host : public Component {};

struct RoutineTest : WorldFixture {
    GameObject& go = Make("Host");
    Host& host = go.AddComponent<Host>();
    int steps = 0;

    // Frames until the count stops moving, and how far it got.
    int StepsAfter(int frames) {
        // Runs exactly the given number of frames and returns the running total, including steps
        // made before the call.
        for (int i = 0; i < frames; ++i)
            Frame();
        return steps;
    }
};

TEST_F(RoutineTest, ARoutineRunsWhileItsObjectIsLive) {
    host.StartRoutine(Ticker(steps));
    EXPECT_EQ(steps, 1);  // the first step runs at once
    // One step at the start plus one for each of three frames.
    EXPECT_EQ(StepsAfter(3), 4);
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutinesRunning) {
    host.StartRoutine(Ticker(steps));
    host.SetEnabled(false);
    EXPECT_EQ(StepsAfter(2), 3);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutinesForGood) {
    host.StartRoutine(Ticker(steps));
    Frame();
    go.SetActive(false);
    // Reactivation does not resume the routine: the count stays at 2, one step from the start and
    // one from the single frame before.
    go.SetActive(true);
    EXPECT_EQ(StepsAfter(3), 2);
}

TEST_F(RoutineTest, DeactivatingAnAncestorStopsThem) {
    GameObject& parent = Make("Parent");
    go.transform().SetParent(&parent.transform());
    host.StartRoutine(Ticker(steps));
    parent.SetActive(false);
    EXPECT_EQ(StepsAfter(2), 1);
}

TEST_F(RoutineTest, DestroyingTheComponentOrItsObjectStopsThem) {
    Host& other = go.AddComponent<Host>();
    int otherSteps = 0;
    other.StartRoutine(Ticker(otherSteps));
    host.StartRoutine(Ticker(steps));
    Object::DestroyImmediate(host);
    EXPECT_EQ(StepsAfter(2), 1);
    // The other component is on the same object and goes on: one step at the start and two frames
    // make 3.
    EXPECT_EQ(otherSteps, 3);
    Object::Destroy(go);
    // Destroy acts only at the end of this frame, and the routine may still step before that, so
    // the count is read afterwards instead of being fixed in advance.
    Frame();
    int frozen = otherSteps;
    EXPECT_EQ(StepsAfter(2), 1);
    EXPECT_EQ(otherSteps, frozen);
}

TEST_F(RoutineTest, StopRoutineAndStopAllRoutinesStopOnlyTheirOwn) {
    Host& other = go.AddComponent<Host>();
    int a = 0, b = 0, c = 0;
    Async::RoutineHandle first = host.StartRoutine(Ticker(a));
    host.StartRoutine(Ticker(b));
    other.StartRoutine(Ticker(c));
    host.StopRoutine(first);
    Frame();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    host.StopAllRoutines();
    Frame();
    EXPECT_EQ(b, 2);
    // One step at the start and one in each of the two frames; neither stop call on host reached
    // the other component.
    EXPECT_EQ(c, 3);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectLogsAnErrorAndStartsNothing) {
    LogCapture capture;
    go.SetActive(false);
    Async::RoutineHandle handle = host.StartRoutine(Ticker(steps));
    // Even the first step, which otherwise runs inside StartRoutine, did not happen.
    EXPECT_EQ(steps, 0);
    EXPECT_FALSE(Async::RoutineRunner::Current().IsRunning(handle));
    EXPECT_TRUE(capture.Contains(LogType::Error,
                                 "couldn't be started because its game object is not active"));
}

}  // namespace
}  // namespace Engine
