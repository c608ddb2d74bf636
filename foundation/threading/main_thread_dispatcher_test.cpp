// The dispatcher against the real frame loop: one advance per physics step,
// or one per frame without a physics step; strict one-after-another order;
// tokens and their tasks; failures; the worker's life across runtimes.
#include "foundation/threading/main_thread_dispatcher.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/world.h"

namespace Mirelo::Utility {
namespace {

using Token = MainThreadDispatcher::Job::CancellationToken;
using Log = std::vector<std::string>;

// A routine with `pauses` pauses that notes each step it runs.
Async::Routine Noting(std::string name, int pauses, Log& log) {
    // With two pauses "A" notes A1, A2 and A.end in three separate steps; with none it notes A.end
    // in its first step. The log is held by reference and must outlive the routine.
    for (int i = 1; i <= pauses; ++i) {
        log.push_back(name + std::to_string(i));
        co_yield Async::NextFrame{};
    }
    log.push_back(name + ".end");
}

// Counts its steps and never finishes.
Async::Routine Counting(int& steps) {
    // Returning true keeps the job at the head of the queue for good. The counter is held by
    // reference, so no frame may run once it is gone.
    return Async::Routine::FromStep([&steps] {
        ++steps;
        return true;
    });
}

// The clock is declared before the runtime, which keeps a pointer to it, so it is destroyed later.
// The optional lets a test end the runtime and start another.
struct Dispatcher : ::testing::Test {
    Engine::ManualClock clock;
    std::optional<Engine::Runtime> rt{std::in_place, Engine::RuntimeOptions{.clock = &clock}};
    Log log;

    Engine::FrameLoop& loop() { return rt->loop(); }
    // One frame with exactly one physics step: exactly one advance.
    void Advance() { loop().Frame(loop().fixedDeltaTime()); }
    void Advance(int n) {
        for (int i = 0; i < n; ++i)
            Advance();
    }
};

TEST_F(Dispatcher, AdvancesOncePerPhysicsStepOrOncePerFrameWithoutOne) {
    struct Case {
        double dt;
        float timeScale;
        int physicsSteps;
        int advances;
    };
    // Physics step 0.02 s. Each row is one frame, after the rows above it.
    const Case cases[] = {
        {0.06, 1, 3, 3},   // three physics steps, the frame adds none
        {0.005, 1, 0, 1},  // a frame shorter than a step: the frame advances once
        {0.015, 1, 1, 1},  // the step that the two frames above add up to
        {0.02, 0, 0, 1},   // time scale 0: no physics, once per frame
        {0.02, 0, 0, 1},  {0.04, 1, 2, 2},
    };
    int steps = 0;
    MainThreadDispatcher::Post(Counting(steps));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        loop().SetTimeScale(c.timeScale);
        int before = steps;
        loop().Frame(c.dt);
        // The physics step count is asserted first, so a wrong assumption about the frame loop
        // shows up as such and not as a dispatcher error.
        ASSERT_EQ(loop().fixedStepsThisFrame(), c.physicsSteps) << "row " << i;
        EXPECT_EQ(steps - before, c.advances) << "row " << i;
    }
}

TEST_F(Dispatcher, RunsRoutinesStrictlyOneAfterAnother) {
    Token a = MainThreadDispatcher::Post(Noting("A", 1, log));
    Token b = MainThreadDispatcher::Post(Noting("B", 1, log));
    EXPECT_TRUE(log.empty()) << "Post never runs anything at once";

    // Each entry is the whole log after one more advance. A takes two advances for its single
    // pause, so B's first step comes at the third.
    const Log expected[] = {
        {"A1"}, {"A1", "A.end"}, {"A1", "A.end", "B1"}, {"A1", "A.end", "B1", "B.end"}};
    for (const Log& after : expected) {
        Advance();
        EXPECT_EQ(log, after);
    }
    EXPECT_FALSE(a.isValid());
    EXPECT_FALSE(b.isValid());
    EXPECT_EQ(MainThreadDispatcher::worker()->todoCount(), 0u);

    // An empty queue: ticks do nothing.
    Advance(3);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(Dispatcher, ARoutineThatFinishesAtItsFirstStepIsRemovedThen) {
    Token token = MainThreadDispatcher::Post(Noting("A", 0, log));
    Token next = MainThreadDispatcher::Post(Noting("B", 0, log));
    EXPECT_TRUE(token.isValid());
    Advance();
    EXPECT_EQ(log, (Log{"A.end"}));
    EXPECT_FALSE(token.isValid());
    EXPECT_TRUE(next.isValid()) << "the next job starts at the following advance";
    Advance();
    EXPECT_EQ(log, (Log{"A.end", "B.end"}));
}

TEST_F(Dispatcher, APauseForSecondsIsOneTick) {
    // The log is passed as a parameter, not captured: the lambda object dies at the end of this
    // statement, while the suspended routine keeps its own copy of the reference.
    MainThreadDispatcher::Post([](Log& log) -> Async::Routine {
        log.push_back("before");
        co_yield Async::WaitForSeconds{5};
        log.push_back("after");
    }(log));
    Advance();
    EXPECT_EQ(log, (Log{"before"}));
    Advance();
    EXPECT_EQ(log, (Log{"before", "after"}));
}

TEST_F(Dispatcher, PostActionOnTheMainThreadRunsAtOnce) {
    bool ran = false;
    // The action never enters the queue on this thread, so the returned token is already invalid
    // and its task already complete.
    Token token = MainThreadDispatcher::Post([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(token.isValid());
    EXPECT_TRUE(token.ToTask().IsCompleted());
}

TEST_F(Dispatcher, PostActionFromAnotherThreadRunsOnTheMainThreadAtTheFirstAdvance) {
    // This also makes the worker here, so the other thread posts while one is alive. The last test
    // covers a first use from another thread.
    ASSERT_TRUE(MainThreadDispatcher::IsMainThread());
    bool ran = false, ranOnMain = false;
    std::optional<Token> token;
    std::thread([&] {
        EXPECT_FALSE(MainThreadDispatcher::IsMainThread());
        token = MainThreadDispatcher::Post([&] {
            ran = true;
            ranOnMain = loop().IsMainThread();
        });
    }).join();
    EXPECT_FALSE(ran);
    Advance();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(ranOnMain);
    // The action ran in the first step, but that step reported more to come. Only the second step
    // finishes the job and invalidates the token.
    EXPECT_TRUE(token->isValid());
    Advance();
    EXPECT_FALSE(token->isValid());
}

TEST_F(Dispatcher, ToTaskCompletesWhenTheJobIsRemoved) {
    Token invalid = Token::Invalid();
    EXPECT_TRUE(invalid.ToTask().IsCompleted());
    EXPECT_EQ(invalid.ToTask(), invalid.ToTask());

    Token token = MainThreadDispatcher::Post(Noting("A", 1, log));
    // The task is taken while the job is still queued. One pause means two advances, so it is open
    // after the first and complete after the second.
    Async::Task<void> task = token.ToTask();
    EXPECT_EQ(task, token.ToTask());
    Advance();
    EXPECT_FALSE(task.IsCompleted());
    Advance();
    EXPECT_TRUE(task.IsSucceeded());
}

TEST_F(Dispatcher, InvalidatingATokenByHandNeitherStopsNorRemovesItsJob) {
    Token token = MainThreadDispatcher::Post(Noting("A", 2, log));
    Token next = MainThreadDispatcher::Post(Noting("B", 0, log));
    Advance();
    token.Invalidate();
    token.SetIsValid(false);
    // Two pauses make three steps, one of which ran before the token was invalidated. These two
    // complete the routine, and B has not started yet.
    Advance(2);
    EXPECT_EQ(log, (Log{"A1", "A2", "A.end"}));
    EXPECT_TRUE(next.isValid());
    Advance();
    EXPECT_EQ(log.back(), "B.end");
}

TEST_F(Dispatcher, AFailingStepStaysAtTheHeadAndIsRemovedAtTheNextAdvance) {
    Engine::LogCapture capture;
    Token failing = MainThreadDispatcher::Post([]() -> Async::Routine {
        throw std::runtime_error("step failed");
        // Never reached, but it makes the lambda a coroutine. Without it the exception would be
        // thrown by the call itself, before Post got a routine.
        co_return;
    }());
    Token next = MainThreadDispatcher::Post(Noting("B", 0, log));

    // One physics step: the throw leaves the tick and the frame adds no
    // advance of its own.
    Advance();
    EXPECT_TRUE(capture.Contains("step failed"));
    // The exception leaves TryPeekTodos before the head is popped, so the token stays valid until
    // the next step reports the routine finished.
    EXPECT_TRUE(failing.isValid());
    EXPECT_TRUE(log.empty());

    Advance();
    EXPECT_FALSE(failing.isValid());
    EXPECT_TRUE(log.empty()) << "the next job starts at the following advance";
    Advance();
    EXPECT_EQ(log, (Log{"B.end"}));
}

TEST_F(Dispatcher, AStepMayPostFurtherJobs) {
    Token inner;
    MainThreadDispatcher::Post(Async::Routine::FromStep([&] {
        log.push_back("outer");
        // This runs while the advance holds the queue's lock, which works only because that mutex
        // is recursive. The new job goes behind the running one and waits for the next advance.
        inner = MainThreadDispatcher::Post(Noting("inner", 0, log));
        // Already on the main thread, so the action runs inside this step and is logged before the
        // inner job.
        MainThreadDispatcher::Post([&] { log.push_back("action"); });
        return false;
    }));
    Advance();
    EXPECT_EQ(log, (Log{"outer", "action"}));
    Advance();
    EXPECT_EQ(log, (Log{"outer", "action", "inner.end"}));
    EXPECT_FALSE(inner.isValid());
}

TEST_F(Dispatcher, TheWorkerSurvivesSceneChanges) {
    MainThreadDispatcher::Post(Noting("A", 0, log));
    auto* worker = MainThreadDispatcher::worker();
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(worker->gameObject().name(), "MainThreadDispatcher.Worker");
    // No scene is loaded here; survival is checked through the scene that holds the worker's
    // object.
    EXPECT_EQ(worker->gameObject().scene(), &Engine::World::Current().dontDestroyOnLoadScene());
    EXPECT_EQ(worker->mainThreadID(), std::this_thread::get_id());
}

TEST_F(Dispatcher, AWorkerDestroyedInARuntimeIsMadeAgainAndKeepsTheQueue) {
    MainThreadDispatcher::Post(Noting("A", 0, log));
    // The queue belongs to the holder and not to the component, so A stays queued. The next Post
    // makes a new worker on the same queue, and A still goes first.
    Engine::Object::DestroyImmediate(&MainThreadDispatcher::worker()->gameObject());
    Token b = MainThreadDispatcher::Post(Noting("B", 0, log));
    Advance(2);
    EXPECT_EQ(log, (Log{"A.end", "B.end"}));
    EXPECT_FALSE(b.isValid());
}

TEST_F(Dispatcher, ANewRuntimeStartsWithAFreshDispatcher) {
    MainThreadDispatcher::Post(Noting("A", 3, log));
    Advance();
    // A has run one of its four steps. Ending the runtime drops the holder and its queue, so the
    // remaining three never run.
    rt.reset();
    rt.emplace(Engine::RuntimeOptions{.clock = &clock});
    log.clear();
    Token token = MainThreadDispatcher::Post(Noting("B", 0, log));
    Advance();
    EXPECT_EQ(log, (Log{"B.end"})) << "the old runtime's job is gone with it";
    EXPECT_FALSE(token.isValid());
}

TEST_F(Dispatcher, AFirstUseOffTheMainThreadQueuesAndHasTheWorkerMadeOnTheMainThread) {
    std::optional<Token> token;
    // The join makes it safe to read the token here, and guarantees the job is queued before the
    // frame below starts.
    std::thread([&] { token = MainThreadDispatcher::Post(Noting("A", 0, log)); }).join();
    // Made at this frame's queue drain, started at the next frame.
    loop().Frame(0.001);
    auto* worker = MainThreadDispatcher::worker();
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(worker->mainThreadID(), std::this_thread::get_id());
    Advance();
    EXPECT_EQ(log, (Log{"A.end"}));
    EXPECT_FALSE(token->isValid());
}

}  // namespace
}  // namespace Mirelo::Utility
