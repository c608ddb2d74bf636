/*
 * Checks the task header through its public interface: coroutine bodies, hand-completed sources,
 * continuations and joins. Except in the two thread tests at the end, everything runs on one
 * thread, and completing a source runs its continuations and resumes its waiters inside that very
 * call. The assertions can therefore follow the completing call directly, without waiting. The
 * small coroutines at the top serve as bodies that finish at once, fail, or suspend on a source
 * the test controls.
 */
#include "platform/async/task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Async {
namespace {

Task<int> Immediate(int value) {
    co_return value;
}

Task<int> ThrowsAtOnce() {
    throw std::runtime_error("bad input");
    // Never reached, but the co_return is what makes this function a coroutine; without it the
    // throw would escape to the caller instead of being stored in the task.
    co_return 0;
}

// Takes the task by value, so the suspended frame holds its own handle on the state it waits for.
Task<int> PlusOne(Task<int> source) {
    co_return co_await source + 1;
}

// Counts destructions, to show a coroutine frame was freed.
struct Tracker {
    // Keeps a reference to the counter, so the counter must outlive every frame that holds a
    // tracker.
    explicit Tracker(int& d) : destroyed(d) {}
    Tracker(const Tracker&) = delete;
    ~Tracker() { ++destroyed; }
    int& destroyed;
};

TEST(Task, BodyWithoutSuspensionIsCompleteWhenTheCallReturns) {
    Task<int> t = Immediate(7);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_TRUE(t.IsSucceeded());
    EXPECT_FALSE(t.IsFaulted());
    EXPECT_EQ(t.Result(), 7);
    EXPECT_EQ(t.Error(), nullptr);
}

TEST(Task, AwaitingAPendingTaskSuspendsUntilItsSourceCompletesIt) {
    TaskCompletionSource<int> tcs;
    Task<int> t = PlusOne(tcs.task());
    EXPECT_FALSE(t.IsCompleted());
    // Reading a pending task throws; it does not block.
    EXPECT_THROW(t.Result(), std::logic_error);
    // Resumes PlusOne inside this call: 41 + 1 is stored in t before SetResult returns.
    tcs.SetResult(41);
    ASSERT_TRUE(t.IsSucceeded());
    EXPECT_EQ(t.Result(), 42);
}

TEST(Task, AwaitingACompletedTaskGoesOnAtOnce) {
    Task<int> t = PlusOne(Task<int>::FromResult(1));
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result(), 2);
}

TEST(Task, ExceptionEscapingTheBodyIsStoredAndRethrownByResult) {
    Task<int> t = ThrowsAtOnce();
    ASSERT_TRUE(t.IsFaulted());
    EXPECT_FALSE(t.IsSucceeded());
    ASSERT_NE(t.Error(), nullptr);
    try {
        t.Result();
        FAIL() << "Result did not throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "bad input");
    }
}

Task<std::string> CatchesThenRethrows(Task<int> source, std::vector<std::string>& seen) {
    try {
        co_await source;
    } catch (const std::runtime_error& e) {
        seen.push_back(std::string("caught ") + e.what());
    }
    // The source has already faulted by now, so this await does not suspend; it rethrows the same
    // stored exception at once.
    co_await source;  // not caught: faults this task
    co_return "unreachable";
}

TEST(Task, CoAwaitRethrowsTheFaultInsideTheAwaitingBody) {
    TaskCompletionSource<int> tcs;
    std::vector<std::string> seen;
    auto t = CatchesThenRethrows(tcs.task(), seen);
    tcs.SetException(std::make_exception_ptr(std::runtime_error("server down")));
    EXPECT_EQ(seen, std::vector<std::string>{"caught server down"});
    ASSERT_TRUE(t.IsFaulted());
    EXPECT_THROW(t.Result(), std::runtime_error);
}

TEST(Task, ContinuationsRunInTheOrderAddedAndAtOnceWhenAlreadyComplete) {
    TaskCompletionSource<int> tcs;
    std::vector<std::string> order;
    Task<int> t = tcs.task();
    // The returned task is dropped here, yet the callback still runs, because the continuation is
    // kept in the state of t.
    t.ContinueWith(
        [&](const Task<int>& done) { order.push_back("a" + std::to_string(done.Result())); });
    t.Then([&](int v) { order.push_back("b" + std::to_string(v)); });
    t.ContinueWith([&](const Task<int>&) { order.push_back("c"); });
    EXPECT_TRUE(order.empty());
    tcs.SetResult(5);
    EXPECT_EQ(order, (std::vector<std::string>{"a5", "b5", "c"}));
    // t is already complete, so the callback runs before Then returns.
    t.Then([&](int) { order.push_back("late"); });
    EXPECT_EQ(order.back(), "late");
}

TEST(Task, ThenChainsValuesAndPassesFaultsWithoutCallingTheCallback) {
    TaskCompletionSource<int> ok, bad;
    bool called = false;
    Task<std::string> text = ok.task().Then([](int v) { return std::to_string(v * 2); });
    Task<int> skipped = bad.task().Then([&](int v) {
        called = true;
        return v;
    });
    ok.SetResult(21);
    // The exception pointer is handed on unchanged, so skipped rethrows the original out_of_range.
    bad.SetException(std::make_exception_ptr(std::out_of_range("missing")));
    EXPECT_EQ(text.Result(), "42");
    EXPECT_FALSE(called);
    EXPECT_THROW(skipped.Result(), std::out_of_range);
}

TEST(Task, CallbackThatThrowsFaultsTheContinuationTaskOnly) {
    TaskCompletionSource<void> tcs;
    Task<void> next = tcs.task().Then([] { throw std::runtime_error("callback failed"); });
    Task<int> after = next.ContinueWith([](const Task<void>& t) { return t.IsFaulted() ? 1 : 0; });
    // One call drives the whole chain: the callback throws, which faults next, and that completion
    // runs the second callback, which yields 1.
    tcs.SetResult();
    EXPECT_TRUE(tcs.task().IsSucceeded());
    EXPECT_THROW(next.Result(), std::runtime_error);
    EXPECT_EQ(after.Result(), 1);
}

TEST(TaskCompletionSource, CompletesOnceAndRefusesLaterOutcomes) {
    TaskCompletionSource<int> tcs;
    EXPECT_TRUE(tcs.TrySetResult(1));
    EXPECT_FALSE(tcs.TrySetResult(2));
    EXPECT_FALSE(tcs.TrySetException(std::make_exception_ptr(std::runtime_error("late"))));
    EXPECT_THROW(tcs.SetResult(3), std::logic_error);
    EXPECT_EQ(tcs.task().Result(), 1);
    // The null check comes before the completion check, so even a completed task answers with
    // invalid_argument.
    EXPECT_THROW(tcs.SetException(nullptr), std::invalid_argument);
}

TEST(TaskCompletionSource, DroppingTheLastSourceFaultsThePendingTaskAndFreesItsWaiters) {
    int destroyed = 0;
    std::vector<std::string> seen;
    // Everything the body needs comes in as parameters, which live in the frame; lambda captures
    // would live in the closure object instead.
    auto waiter = [](Task<int> source, int& d, std::vector<std::string>& s) -> Task<int> {
        Tracker tracker(d);
        try {
            co_return co_await source;
        } catch (const BrokenPromiseError&) {
            s.push_back("broken");
            throw;
        }
    };
    Task<int> t;
    {
        TaskCompletionSource<int> tcs;
        // Both copies share one producer, so only the destruction of the second one faults the
        // task.
        TaskCompletionSource<int> copy = tcs;
        t = waiter(tcs.task(), destroyed, seen);
    }
    EXPECT_EQ(seen, std::vector<std::string>{"broken"});
    EXPECT_EQ(destroyed, 1);
    ASSERT_TRUE(t.IsFaulted());
    EXPECT_THROW(t.Result(), BrokenPromiseError);
}

TEST(Task, NeverCompletedNeverAwaitedTaskFreesItsFrame) {
    int destroyed = 0;
    auto body = [](Task<int> source, int& d) -> Task<void> {
        Tracker tracker(d);
        co_await source;
    };
    {
        TaskCompletionSource<int> tcs;
        // Dropping the returned task does not free the frame: the continuation stored in the
        // source's state owns it, hence the count of 0.
        body(tcs.task(), destroyed);  // the returned task is dropped at once
        EXPECT_EQ(destroyed, 0);
    }
    // The end of the source resumed the body with BrokenPromiseError, and unwinding it destroyed
    // the tracker.
    EXPECT_EQ(destroyed, 1);
}

TEST(Task, StaticConstructorsGiveCompletedTasks) {
    // copied out of a temporary task, so the reference stays valid (ASan checks)
    const std::string& text = Task<std::string>::FromResult("x").Result();
    EXPECT_EQ(text, "x");
    EXPECT_TRUE(Task<void>::CompletedTask().IsSucceeded());
    auto failed = Task<void>::FromException(std::make_exception_ptr(std::logic_error("no")));
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_THROW(failed.Result(), std::logic_error);
}

TEST(Task, EmptyTaskIsNeverCompleteAndRefusesUse) {
    Task<int> empty;
    EXPECT_FALSE(empty.valid());
    EXPECT_FALSE(empty.IsCompleted());
    EXPECT_THROW(empty.Result(), std::logic_error);
    EXPECT_THROW(empty.Wait(), std::logic_error);
    EXPECT_THROW(empty.Then([](int) {}), std::logic_error);
    // The await throws inside the body, so the call itself returns normally with a faulted task.
    Task<int> viaAwait = PlusOne(empty);
    EXPECT_THROW(viaAwait.Result(), std::logic_error);
}

TEST(WhenAll, GivesResultsInListOrderOnceAllComplete) {
    TaskCompletionSource<int> a, b;
    // Immediate(2) is already complete, so its continuation runs during this call and the join's
    // count drops from 3 to 2.
    Task<std::vector<int>> all = WhenAll(std::vector<Task<int>>{a.task(), Immediate(2), b.task()});
    b.SetResult(3);
    EXPECT_FALSE(all.IsCompleted());
    // Completion order was 2, 3, 1, but the values are gathered by walking the list.
    a.SetResult(1);
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));
}

TEST(WhenAll, FaultsWithTheFirstFaultedTaskInListOrder) {
    TaskCompletionSource<void> a, b, c;
    Task<void> all = WhenAll(std::vector<Task<void>>{a.task(), b.task(), c.task()});
    c.SetException(std::make_exception_ptr(std::runtime_error("c")));
    b.SetException(std::make_exception_ptr(std::logic_error("b")));
    // A fault does not end the join early; it still waits for a. The final scan then meets b
    // before c, though c failed first.
    EXPECT_FALSE(all.IsCompleted());
    a.SetResult();
    EXPECT_THROW(all.Result(), std::logic_error);
}

TEST(WhenAll, EmptyListCompletesAndAnEmptyTaskIsRefused) {
    EXPECT_TRUE(WhenAll(std::vector<Task<int>>{}).IsSucceeded());
    EXPECT_THROW(WhenAll(std::vector<Task<void>>{Task<void>{}}), std::invalid_argument);
}

TEST(TaskThreads, WaitReturnsWhenAnotherThreadCompletesAndAwaitersResumeThere) {
    TaskCompletionSource<int> tcs;
    std::thread::id resumedOn;
    auto body = [](Task<int> source, std::thread::id& where) -> Task<int> {
        int v = co_await source;
        where = std::this_thread::get_id();
        co_return v * 10;
    };
    // Started before the worker exists, so the body is sure to suspend and to resume on the thread
    // that calls SetResult.
    Task<int> t = body(tcs.task(), resumedOn);
    std::thread::id workerId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        tcs.SetResult(4);
    });
    t.Wait();
    // Wait can return while the worker is still inside SetResult, so the join must come before tcs
    // goes out of scope.
    worker.join();
    EXPECT_EQ(t.Result(), 40);
    EXPECT_EQ(resumedOn, workerId);
}

TEST(TaskThreads, RacingSourcesCompleteTheTaskExactlyOnce) {
    for (int round = 0; round < 50; ++round) {
        TaskCompletionSource<int> tcs;
        std::atomic<int> wins{0};
        std::atomic<int> continuations{0};
        tcs.task().ContinueWith([&](const Task<int>&) { ++continuations; });
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i)
            threads.emplace_back([&, i] {
                if (tcs.TrySetResult(i)) ++wins;
            });
        // Wait returns once the outcome is stored, perhaps before the continuation ran or the
        // winner was counted. The joins below make both counters final.
        tcs.task().Wait();
        for (auto& th : threads)
            th.join();
        EXPECT_EQ(wins.load(), 1);
        EXPECT_EQ(continuations.load(), 1);
    }
}

}  // namespace
}  // namespace Async
