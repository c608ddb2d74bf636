/*
 * Checks that a lazy reference resolves at its first use, keeps the result, and tries again after
 * a producer that threw. One test goes through a DIContainer and a holder; the others pass lambdas
 * that count their runs. The concurrent test blocks the producer with latches so that further
 * threads can arrive while it is running.
 */
#include "core/container/lazy.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/container/di_container.h"

namespace Mirelo::LazyTesting {
struct Dependency {
    int value = 7;
};
// Holds its dependency lazily, as services do.
struct Holder {
    explicit Holder(DIContainer& container) : _lazyDependency(container) {}
    int Read() { return _Dependency()->value; }
    Lazy<Dependency> _lazyDependency;

  private:
    Dependency* _Dependency() { return _lazyDependency.Value(); }
};
}  // namespace Mirelo::LazyTesting

namespace {

using namespace Mirelo;
using namespace Mirelo::LazyTesting;

TEST(Lazy, ResolvesThroughTheContainerOnFirstUseOnly) {
    DIContainer container;
    int built = 0;
    container.Register<Dependency>([&] {
        ++built;
        return std::make_shared<Dependency>();
    });

    Holder holder(container);
    EXPECT_EQ(built, 0);
    EXPECT_FALSE(holder._lazyDependency.IsValueCreated());

    EXPECT_EQ(holder.Read(), 7);
    // The reference hands out the container's own instance, and asking the container directly
    // afterwards does not build another.
    EXPECT_EQ(holder._lazyDependency.Value(), container.GetObject<Dependency>());
    EXPECT_TRUE(holder._lazyDependency.IsValueCreated());
    EXPECT_EQ(built, 1);
}

TEST(Lazy, ProducerRunsOnceAndKeepsItsResult) {
    Dependency first, second;
    int calls = 0;
    // Two distinct objects make an unwanted second run visible in the result as well as in the
    // count: it would return &second.
    Lazy<Dependency> lazy([&] { return ++calls == 1 ? &first : &second; });
    EXPECT_EQ(lazy.Value(), &first);
    EXPECT_EQ(lazy.Value(), &first);
    EXPECT_EQ(calls, 1);
}

TEST(Lazy, FailedProducerIsTriedAgainOnTheNextUse) {
    Dependency dependency;
    int calls = 0;
    Lazy<Dependency> lazy([&]() -> Dependency* {
        // The throw on run 1 comes before anything is stored, so the next Value starts run 2.
        if (++calls == 1) throw std::runtime_error("not ready");
        return &dependency;
    });
    EXPECT_THROW(lazy.Value(), std::runtime_error);
    EXPECT_FALSE(lazy.IsValueCreated());
    EXPECT_EQ(lazy.Value(), &dependency);
    EXPECT_EQ(calls, 2);
}

TEST(Lazy, ConcurrentFirstUsesRunTheProducerOnce) {
    Dependency dependency;
    std::atomic<int> calls = 0;
    std::latch producing(1);
    std::latch release(1);
    Lazy<Dependency> lazy([&] {
        // The first run blocks while Value holds the mutex. Threads that arrive meanwhile queue
        // there, and then find the value already created.
        if (++calls == 1) {
            producing.count_down();
            release.wait();
        }
        return &dependency;
    });

    constexpr int kThreads = 6;
    std::vector<Dependency*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    threads.emplace_back([&] { seen[0] = lazy.Value(); });
    producing.wait();
    // Counts 5 of the 6 threads, because the first is already inside the producer.
    std::latch started(kThreads - 1);
    for (int i = 1; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            started.count_down();
            seen[i] = lazy.Value();
        });
    }
    started.wait();
    release.count_down();
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ(calls, 1);
    for (Dependency* value : seen)
        EXPECT_EQ(value, &dependency);
}

}  // namespace
