/*
 * Checks the ownership and once-only rules of the disposable handles, the bag and the two slots.
 * Most tests count the runs of a dispose action, so a handle disposed twice or not at all shows up
 * as a wrong number. The bag and both slots are also given a handle after their own disposal,
 * which they must dispose at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/engine/log.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/disposable.h"
#include "platform/rx/serial_disposable.h"
#include "platform/rx/single_assignment_disposable.h"

namespace Rx {
namespace {

// The count is shared with each action, so it stays valid whichever of the struct and the handles
// is destroyed first. It is a plain int, so the actions must not run on several threads at once.
struct Counted {
    std::shared_ptr<int> count = std::make_shared<int>(0);
    Disposable Make() const {
        return Disposable::Create([c = count] { ++*c; });
    }
    int operator()() const { return *count; }
};

TEST(Disposable, ActionRunsOnceAcrossThreads) {
    std::atomic<int> runs{0};
    auto d = Disposable::Create([&] { runs.fetch_add(1); });
    std::vector<std::thread> threads;
    // Each thread gets its own copy of the handle, but the copies share one implementation and so
    // one flag.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([d] { d.Dispose(); });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(runs.load(), 1);
    EXPECT_TRUE(d.IsDisposed());
}

TEST(Disposable, PlainHandleDoesNotDisposeOnDestructionButScopedDoes) {
    Counted disposed;
    { Disposable plain = disposed.Make(); }
    EXPECT_EQ(disposed(), 0);
    { ScopedDisposable scoped = disposed.Make(); }
    EXPECT_EQ(disposed(), 1);
    Disposable kept;
    {
        ScopedDisposable scoped = disposed.Make();
        // Release leaves the scoped owner empty, so its destructor disposes nothing and the count
        // stays at 1 until kept is disposed by hand.
        kept = scoped.Release();
    }
    EXPECT_EQ(disposed(), 1);
    kept.Dispose();
    EXPECT_EQ(disposed(), 2);
}

TEST(Disposable, ScopedResetDisposesTheOldOne) {
    Counted disposed;
    ScopedDisposable scoped = disposed.Make();
    scoped.Reset(disposed.Make());
    EXPECT_EQ(disposed(), 1);
    ScopedDisposable other = std::move(scoped);
    EXPECT_EQ(disposed(), 1);
    // Assigning an empty owner disposes the held handle, while the move above only handed it over
    // and left the count at 1.
    other = ScopedDisposable();
    EXPECT_EQ(disposed(), 2);
}

TEST(CompositeDisposable, DisposesEverythingOnceAndAddsAfterwardsAtOnce) {
    Counted disposed;
    CompositeDisposable bag;
    bag.Add(disposed.Make());
    // The temporary handle dies with this statement; the copy in the bag keeps the action alive.
    disposed.Make().AddTo(bag);
    bag.Dispose();
    bag.Dispose();
    EXPECT_EQ(disposed(), 2);
    bag.Add(disposed.Make());
    EXPECT_EQ(disposed(), 3);
    EXPECT_TRUE(bag.IsDisposed());
}

TEST(CompositeDisposable, ClearDisposesButStaysUsable) {
    Counted disposed;
    CompositeDisposable bag;
    bag.Add(disposed.Make());
    bag.Clear();
    EXPECT_EQ(disposed(), 1);
    bag.Add(disposed.Make());
    EXPECT_EQ(disposed(), 1);
    EXPECT_FALSE(bag.IsDisposed());
}

TEST(CompositeDisposable, RemoveDisposesOnlyThatOne) {
    Counted a, b;
    CompositeDisposable bag;
    auto da = a.Make();
    bag.Add(da);
    bag.Add(b.Make());
    EXPECT_TRUE(bag.Remove(da));
    // The first call took the entry out, so a second one finds nothing, and a() stays at 1.
    EXPECT_FALSE(bag.Remove(da));
    EXPECT_EQ(a(), 1);
    EXPECT_EQ(b(), 0);
    EXPECT_EQ(bag.Count(), 1u);
}

TEST(CompositeDisposable, DestructionDisposesAndHandlesShareTheBag) {
    Counted disposed;
    Disposable handle;
    {
        CompositeDisposable bag;
        bag.Add(disposed.Make());
        // This handle refers to the bag's own state, so it reads as disposed once the bag's
        // destructor has run.
        handle = bag.AsDisposable();
    }
    EXPECT_EQ(disposed(), 1);
    EXPECT_TRUE(handle.IsDisposed());
}

TEST(CompositeDisposable, LongLivedBagDropsFinishedEntries) {
    CompositeDisposable bag;
    for (int i = 0; i < 1000; ++i) {
        auto d = Disposable::Create([] {});
        bag.Add(d);
        d.Dispose();
    }
    // Each entry is finished by the time the next Add can sweep, so a sweep leaves none and sets
    // the threshold to 16. From then on the count moves between 1 and 16.
    EXPECT_LT(bag.Count(), 64u);
}

TEST(SerialDisposable, SettingReplacesAndDisposesThePrevious) {
    Counted first, second, late;
    SerialDisposable slot;
    slot.Set(first.Make());
    slot.Set(second.Make());
    EXPECT_EQ(first(), 1);
    EXPECT_EQ(second(), 0);
    slot.Dispose();
    EXPECT_EQ(second(), 1);
    slot.Set(late.Make());
    EXPECT_EQ(late(), 1);
}

TEST(SingleAssignmentDisposable, LateAssignmentIsDisposedAtOnce) {
    Counted disposed;
    SingleAssignmentDisposable slot;
    slot.Dispose();
    slot.Set(disposed.Make());
    EXPECT_EQ(disposed(), 1);
}

TEST(SingleAssignmentDisposable, SecondAssignmentIsLoggedAndDisposed) {
    // Created before the assignments, so that the error logged by the second Set is captured.
    Engine::LogCapture log;
    Counted first, second;
    SingleAssignmentDisposable slot;
    slot.Set(first.Make());
    slot.Set(second.Make());
    EXPECT_EQ(second(), 1);
    // The rejected newcomer is disposed, while the first handle stays in the slot until the slot
    // itself is disposed.
    EXPECT_EQ(first(), 0);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "assigned twice"));
    slot.Dispose();
    EXPECT_EQ(first(), 1);
}

}  // namespace
}  // namespace Rx
