/*
 * Checks the lock at two levels. The first tests call Step by hand on the routines from Lock, so
 * the state between two steps can be asserted. The fixture tests subscribe to critical sections
 * and advance a runtime with Frame. At both levels the lock is taken one step before the routine
 * goes on, which explains the frame numbers and the states expected here.
 */
#include "foundation/utility/nonblocking_lock.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/utility/nonblocking_lock_reactive_extensions.h"
#include "platform/engine/clock.h"
#include "platform/engine/runtime.h"
#include "platform/rx/rx.h"

namespace Mirelo::Utility {
namespace {

using Extensions = NonblockingLockReactiveExtensions;

TEST(NonblockingLock, TheAcquiringStepPausesOnceMore) {
    NonblockingLock lock;
    Async::Routine first = lock.Lock();
    EXPECT_TRUE(first.Step()) << "acquired, paused";
    EXPECT_TRUE(lock.locked());
    EXPECT_FALSE(first.Step()) << "done";

    // The first routine has ended but the lock is still held: ending does not release it, so the
    // second waits until Unlock is called.
    Async::Routine second = lock.Lock();
    EXPECT_TRUE(second.Step());
    EXPECT_TRUE(second.Step()) << "still waiting";
    lock.Unlock();
    EXPECT_TRUE(second.Step()) << "acquired";
    EXPECT_FALSE(second.Step());
    EXPECT_TRUE(lock.locked());
}

TEST(NonblockingLock, WaitingOnADestroyedHeldLockFails) {
    NonblockingLock lock;
    ASSERT_TRUE(lock.TryLock());
    Async::Routine waiter = lock.Lock();
    EXPECT_TRUE(waiter.Step());
    lock.Destroy();
    try {
        waiter.Step();
        FAIL() << "no error";
    } catch (const NonblockingLock::InterruptedException& error) {
        EXPECT_STREQ(error.what(), "NonblockingLock had been destroyed");
    }

    // Unlock still clears the flag after Destroy. TryLock looks at the flag alone, so the late
    // routine succeeds before it would reach the alive check.
    lock.Unlock();
    Async::Routine late = lock.Lock();
    EXPECT_TRUE(late.Step()) << "a destroyed lock that is free can still be taken";
    EXPECT_TRUE(lock.locked());
}

class CriticalSectionTest : public ::testing::Test {
  protected:
    // Declared before the runtime, which is given its address: members are destroyed in reverse
    // order, so the clock outlives the runtime.
    Engine::ManualClock clock;
    Engine::Runtime runtime{{.clock = &clock}};
    NonblockingLock lock;
    int frame = 0;
    void Frame() {
        // Counted before the loop runs, so work done inside the first frame reads 1.
        ++frame;
        runtime.loop().Frame(0.02);
    }
};

TEST_F(CriticalSectionTest, SectionsOnOneLockRunOneAfterTheOther) {
    std::vector<std::string> events;
    auto section = [&](std::string name) {
        return Extensions::CriticalSection(
                   lock,
                   [&, name] {
                       events.push_back(name + " runs at " + std::to_string(frame));
                       EXPECT_TRUE(lock.locked());
                   })
            .Subscribe([&, name](Rx::Unit) { events.push_back(name + " value"); },
                       [&, name] { events.push_back(name + " done"); });
    };
    // Subscribing already makes the first attempt, at frame 0: a takes the lock and pauses, b
    // finds it held. In frame 1 a runs and releases, then b takes the lock and pauses; b runs in
    // frame 2.
    Rx::Disposable a = section("a");
    Rx::Disposable b = section("b");
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"a runs at 1", "a value", "a done", "b runs at 2",
                                                "b value", "b done"}));
    EXPECT_FALSE(lock.locked());
}

TEST_F(CriticalSectionTest, AFunctionsResultOrErrorPassesOnAfterTheRelease) {
    int value = 0;
    Rx::Disposable ok =
        Extensions::CriticalSection(lock, [] { return 7; }).Subscribe([&](int v) { value = v; });
    bool releasedBeforeError = false;
    Rx::Disposable failing =
        Extensions::CriticalSection(lock, []() -> int {
            throw std::runtime_error("boom");
        }).Subscribe([](int) {}, [&](const Rx::Error&) { releasedBeforeError = !lock.locked(); });
    // The first section took the lock at subscription and finishes in frame 1; the second can take
    // it then and throws in frame 2. The error handler reads the lock itself, which proves that
    // the release came first.
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(releasedBeforeError);
}

TEST_F(CriticalSectionTest, AStreamHoldsTheLockUntilItsFirstValue) {
    Rx::Subject<int> source;
    std::vector<int> values;
    bool completed = false;
    Rx::Disposable d = Extensions::CriticalSection(lock, [&] {
                           return source.AsObservable();
                       }).Subscribe([&](int v) { values.push_back(v); }, [&] { completed = true; });
    // The lock was taken at subscription; this frame calls the factory and subscribes to its
    // stream. Without it, the value 1 would be sent before anyone listened.
    Frame();
    EXPECT_TRUE(lock.locked());
    source.OnNext(1);
    source.OnNext(2);
    EXPECT_EQ(values, (std::vector<int>{1}));
    EXPECT_TRUE(completed);
    EXPECT_FALSE(lock.locked());

    // A stream that ends without a value gives First nothing to emit, so the section fails, and
    // the lock must be released on that path too.
    Rx::Subject<int> empty;
    bool failed = false;
    Rx::Disposable e = Extensions::CriticalSection(lock, [&] { return empty.AsObservable(); })
                           .Subscribe([](int) {},
                                      [&](const Rx::Error& error) {
                                          try {
                                              std::rethrow_exception(error);
                                          } catch (const Rx::NoElementsException&) {
                                              failed = true;
                                          }
                                      });
    Frame();
    empty.OnCompleted();
    EXPECT_TRUE(failed);
    EXPECT_FALSE(lock.locked());
}

TEST_F(CriticalSectionTest, DisposingReleasesAHeldLock) {
    Rx::Subject<int> never;
    Rx::Disposable d = Extensions::CriticalSection(lock, [&] {
                           return never.AsObservable();
                       }).Subscribe([](int) {});
    // Moves the section past its pause into the wait for a stream that never emits, so that
    // disposal is the one thing that can release the lock.
    Frame();
    ASSERT_TRUE(lock.locked());
    d.Dispose();
    EXPECT_FALSE(lock.locked());

    bool ran = false;
    Rx::Disposable waiting =
        Extensions::CriticalSection(lock, [&] { ran = true; }).Subscribe([](Rx::Unit) {});
    // Subscribing took the lock, but the action would run in the next frame. Disposing here must
    // both release the lock and stop the routine; the two frames below would expose an action that
    // still ran.
    waiting.Dispose();
    Frame();
    Frame();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(lock.locked()) << "a section stopped between taking the lock and running";
}

}  // namespace
}  // namespace Mirelo::Utility
