/*
 * Checks the container's contract with small stub types: a factory runs at the first request for
 * its type, the result is kept, and a failure or a cycle leaves nothing behind. Every test but the
 * last works on its own DIContainer, registers factories that count their runs or request further
 * types, and judges the outcome through GetObject. The threaded tests force the overlap they
 * examine with latches instead of relying on timing. The tests near the end run SetUp with the
 * real service table, and one of them takes its host from a bridge fixture. Provided registrations
 * and the shared instance are process-wide, so the outcome of ProvideRegistration depends on which
 * tests ran before.
 */
#include "core/container/di_container.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/audio/audio_bundle_manager.h"
#include "core/constants/game_constants_manager.h"
#include "core/constants/gem_product_manager.h"
#include "core/island/island_manager.h"
#include "core/outfits/outfit_manager.h"
#include "core/preferences/player_prefs_manager.h"
#include "core/sync/sync_manager.h"
#include "core/user/user_manager.h"
#include "foundation/events/event_store.h"
#include "foundation/save_system/persistence_paths.h"
#include "host_link/api/api_provider.h"
#include "host_link/bridge/bridge_test_fixture.h"
#include "host_link/dialogs/dialog_manager.h"
#include "host_link/dialogs/share_manager.h"
#include "host_link/request/async_request_manager.h"
#include "host_link/tasks/task_store.h"

namespace Mirelo::ContainerTesting {
// Empty types are enough, since the container tells them apart by type alone. The expected
// messages spell out their qualified names, so renaming a type or its namespace also means
// changing kA and kB.
struct ServiceA {};
struct ServiceB {};
struct ServiceC {};
struct IService {
    virtual ~IService() = default;
};
struct Service : IService {};
// Registered by nothing but the callback in the ProvideRegistration test, so finding it proves
// that the callback ran.
struct ExternalStub {};

// Records its destruction, to check teardown order.
struct Recorder {
    // The log is held by reference and appended to from the destructor, so the vector must outlive
    // every recorder that writes to it.
    Recorder(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    ~Recorder() { log.push_back(name); }
    std::vector<std::string>& log;
    std::string name;
};
struct Leaf : Recorder {
    using Recorder::Recorder;
};
struct Root : Recorder {
    // Taking the leaf as an argument forces Leaf to be built first. The raw pointer owns nothing;
    // the container keeps the leaf alive.
    Root(std::vector<std::string>& log, Leaf* leaf) : Recorder(log, "Root"), leaf(leaf) {}
    Leaf* leaf;
};
}  // namespace Mirelo::ContainerTesting

namespace {

using namespace Mirelo;
using namespace Mirelo::ContainerTesting;

// Type names as the container prints them in its errors, with dots where C++ writes "::".
const std::string kA = "Mirelo.ContainerTesting.ServiceA";
const std::string kB = "Mirelo.ContainerTesting.ServiceB";

TEST(DIContainer, BuildsOnFirstRequestAndCaches) {
    DIContainer container;
    int built = 0;
    ASSERT_TRUE(container.Register<ServiceA>([&] {
        ++built;
        return std::make_shared<ServiceA>();
    }));
    // Registering must not run the factory.
    EXPECT_EQ(built, 0);

    ServiceA* first = container.GetObject<ServiceA>();
    ServiceA* second = container.GetObject<ServiceA>();
    // Null is ruled out first, because two null results would also compare equal below.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(built, 1);
}

TEST(DIContainer, KeysAreTheRequestedTypeNotTheInstanceType) {
    DIContainer container;
    // The factory makes a Service, but the key comes from the template argument IService. A lookup
    // of Service therefore finds no entry, even though an object of that type exists by then.
    container.Register<IService>([] { return std::make_shared<Service>(); });
    EXPECT_NE(container.GetObject<IService>(), nullptr);
    EXPECT_THROW(container.GetObject<Service>(), DIContainer::KeyNotFoundException);
}

TEST(DIContainer, SecondRegisterKeepsTheFirstFactory) {
    DIContainer container;
    auto original = std::make_shared<ServiceA>();
    auto other = std::make_shared<ServiceA>();
    // Both instances are made beforehand and captured, so the address returned at the end tells
    // which factory answered. The refused call reports false and does not replace anything.
    EXPECT_TRUE(container.Register<ServiceA>([original] { return original; }));
    EXPECT_FALSE(container.Register<ServiceA>([other] { return other; }));
    EXPECT_EQ(container.GetObject<ServiceA>(), original.get());
}

TEST(DIContainer, EmptyFactoryIsRefused) {
    DIContainer container;
    // A refused factory leaves no key behind, so the lookup reports a missing key instead of
    // calling an empty function.
    EXPECT_FALSE(container.Register<ServiceA>(nullptr));
    EXPECT_THROW(container.GetObject<ServiceA>(), DIContainer::KeyNotFoundException);
}

TEST(DIContainer, UnregisteredTypeFailsEveryTimeAndNamesTheType) {
    DIContainer container;
    // One round would not be enough: had the first lookup stored a null entry, the second would
    // return normally and reach FAIL.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            container.GetObject<ServiceA>();
            FAIL() << "no error on attempt " << attempt;
        } catch (const DIContainer::KeyNotFoundException& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(kA));
        }
    }
    // The failed lookups cached nothing and left no stale construction frame.
    container.Register<ServiceA>([] { return std::make_shared<ServiceA>(); });
    EXPECT_NE(container.GetObject<ServiceA>(), nullptr);
}

TEST(DIContainer, CycleThroughAnotherTypeNamesTheChainMostRecentFirst) {
    DIContainer container;
    int builtA = 0;
    container.Register<ServiceA>([&] {
        ++builtA;
        // A asks for B, and B asks for A while A's factory is still running, which closes the
        // loop. The exception passes through both factories before either reaches its make_shared.
        container.GetObject<ServiceB>();
        return std::make_shared<ServiceA>();
    });
    container.Register<ServiceB>([&] {
        container.GetObject<ServiceA>();
        return std::make_shared<ServiceB>();
    });
    container.Register<ServiceC>([] { return std::make_shared<ServiceC>(); });

    // When A is requested again the open builds are A, then B. Listed most recent first they read
    // B, A, and the repeated type is appended, which gives B -> A -> A.
    const std::string expected = "Cyclic dependency detected: " + kB + " -> " + kA + " -> " + kA;
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            container.GetObject<ServiceA>();
            FAIL() << "no cycle reported";
        } catch (const DIContainer::CyclicDependencyException& error) {
            // Since `expected` is a std::string, this compares the text and not two pointers.
            EXPECT_EQ(error.what(), expected);
        }
    }
    // Nothing of the chain was cached, so the second attempt ran A again.
    EXPECT_EQ(builtA, 2);
    // C has no part in the loop, so it must still build after two failed chains on the same
    // container.
    EXPECT_NE(container.GetObject<ServiceC>(), nullptr);
}

TEST(DIContainer, FactoryAskingForItsOwnTypeIsACycle) {
    DIContainer container;
    container.Register<ServiceA>([&] {
        container.GetObject<ServiceA>();
        return std::make_shared<ServiceA>();
    });
    // With A's own build as the single open frame, the chain is that A followed by the repeated
    // one.
    try {
        container.GetObject<ServiceA>();
        FAIL() << "no cycle reported";
    } catch (const DIContainer::CyclicDependencyException& error) {
        EXPECT_EQ(std::string(error.what()), "Cyclic dependency detected: " + kA + " -> " + kA);
    }
}

TEST(DIContainer, FailedFactoryRunsAgainOnTheNextRequest) {
    DIContainer container;
    int calls = 0;
    container.Register<ServiceA>([&] {
        // The first run makes calls 1 and throws; the second makes it 2 and succeeds. A container
        // that remembered the failure would leave calls at 1.
        if (++calls == 1) throw std::runtime_error("first build fails");
        return std::make_shared<ServiceA>();
    });
    EXPECT_THROW(container.GetObject<ServiceA>(), std::runtime_error);
    EXPECT_NE(container.GetObject<ServiceA>(), nullptr);
    EXPECT_EQ(calls, 2);
}

TEST(DIContainer, NullResultIsCachedAndHandedOut) {
    DIContainer container;
    int calls = 0;
    container.Register<ServiceA>([&] {
        ++calls;
        // Null counts as a finished result. The second request finds the cached entry and returns
        // it, so the factory is not given another try, unlike after an exception.
        return std::shared_ptr<ServiceA>();
    });
    EXPECT_EQ(container.GetObject<ServiceA>(), nullptr);
    EXPECT_EQ(container.GetObject<ServiceA>(), nullptr);
    EXPECT_EQ(calls, 1);
}

TEST(DIContainer, AddStoresOnlyWhenNothingIsCached) {
    DIContainer container;
    int calls = 0;
    container.Register<ServiceA>([&] {
        ++calls;
        return std::make_shared<ServiceA>();
    });
    auto ready = std::make_shared<ServiceA>();
    // Add puts a finished object in the cache ahead of the registered factory, which then never
    // runs. The second Add finds the entry taken, returns false and leaves the first object in
    // place.
    EXPECT_TRUE(container.Add<ServiceA>(ready));
    EXPECT_FALSE(container.Add<ServiceA>(std::make_shared<ServiceA>()));
    EXPECT_EQ(container.GetObject<ServiceA>(), ready.get());
    EXPECT_EQ(calls, 0);
}

TEST(DIContainer, ReleasesServicesBeforeTheOnesTheyWereBuiltFrom) {
    std::vector<std::string> destroyed;
    {
        DIContainer container;
        container.Register<Leaf>([&] { return std::make_shared<Leaf>(destroyed, "Leaf"); });
        container.Register<Root>(
            [&] { return std::make_shared<Root>(destroyed, container.GetObject<Leaf>()); });
        // Root's factory requests Leaf, so Leaf is complete before Root is. Teardown goes the
        // other way, Root and then Leaf, so a service can still reach what it was built from while
        // it is being destroyed.
        container.GetObject<Root>();
    }
    EXPECT_EQ(destroyed, (std::vector<std::string>{"Root", "Leaf"}));
}

// Each thread sees only its own construction stack: while B is being built on
// another thread, a cycle on this thread names only this thread's types.
TEST(DIContainer, TwoThreadsBuildingTwoTypesAtOnceKeepSeparateStacks) {
    DIContainer container;
    // Both factories arrive and wait here, so neither continues until both builds are open on
    // their two threads.
    std::latch bothBuilding(2);
    // Keeps B's build open until A has provoked its cycle. Without it B could finish first, and
    // A's message would prove nothing about separate stacks.
    std::latch firstDone(1);
    std::string cycleSeenInA;
    container.Register<ServiceA>([&] {
        bothBuilding.arrive_and_wait();
        try {
            // The error is caught within the factory, so A's build goes on and still delivers an
            // object.
            container.GetObject<ServiceA>();
        } catch (const DIContainer::CyclicDependencyException& error) {
            cycleSeenInA = error.what();
        }
        firstDone.count_down();
        return std::make_shared<ServiceA>();
    });
    container.Register<ServiceB>([&] {
        bothBuilding.arrive_and_wait();
        firstDone.wait();
        // A nested request made after the other thread's cycle error must still succeed on this
        // thread.
        container.GetObject<ServiceC>();
        return std::make_shared<ServiceB>();
    });
    container.Register<ServiceC>([] { return std::make_shared<ServiceC>(); });

    std::atomic<int> failures = 0;
    // An exception that leaves a thread's function ends the process, so the wrapper turns
    // exceptions and null results into a count that the main thread checks after joining.
    auto build = [&](auto get) {
        try {
            if (get() == nullptr) ++failures;
        } catch (...) {
            ++failures;
        }
    };
    std::thread threadA(build, [&] { return static_cast<void*>(container.GetObject<ServiceA>()); });
    std::thread threadB(build, [&] { return static_cast<void*>(container.GetObject<ServiceB>()); });
    threadA.join();
    threadB.join();

    EXPECT_EQ(failures, 0);
    // A shared stack would have put B in this chain as well.
    EXPECT_EQ(cycleSeenInA, "Cyclic dependency detected: " + kA + " -> " + kA);
}

TEST(DIContainer, ConcurrentFirstRequestsBuildOnce) {
    DIContainer container;
    std::atomic<int> calls = 0;
    std::latch factoryRunning(1);
    std::latch release(1);
    container.Register<ServiceA>([&] {
        // The first run announces itself and then blocks, which keeps the build open while the
        // other threads ask. A second run would skip both latches, so a container that builds
        // twice fails on the count; counting factoryRunning down past zero would be undefined
        // behaviour.
        if (++calls == 1) {
            factoryRunning.count_down();
            release.wait();
        }
        return std::make_shared<ServiceA>();
    });

    constexpr int kThreads = 8;
    // Sized up front, so each thread writes its own element and the writes need no lock.
    std::vector<ServiceA*> results(kThreads, nullptr);
    // Counts 7 of the 8 threads: the first is already inside the factory and does not count down
    // here.
    std::latch started(kThreads - 1);
    std::vector<std::thread> threads;
    threads.emplace_back([&] { results[0] = container.GetObject<ServiceA>(); });
    // Makes sure the first thread owns the build before any other thread starts.
    factoryRunning.wait();
    for (int i = 1; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            // Signalled just before the request, so a thread may ask before or after the factory
            // is released. The expectations hold in both cases.
            started.count_down();
            results[i] = container.GetObject<ServiceA>();
        });
    }
    started.wait();
    release.count_down();
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ(calls, 1);
    ASSERT_NE(results[0], nullptr);
    for (ServiceA* result : results)
        EXPECT_EQ(result, results[0]);
}

TEST(DIContainer, GetLockIsOnePerTypeAndKept) {
    DIContainer container;
    // Addresses are compared, since identity is what makes a lock exclude anyone. Neither type is
    // registered here, so getting a lock does not need a factory.
    EXPECT_EQ(&container.GetLock<ServiceA>(), &container.GetLock<ServiceA>());
    EXPECT_NE(&container.GetLock<ServiceA>(), &container.GetLock<ServiceB>());
}

TEST(DIContainer, SetUpRegistersTheServicesInTheBuild) {
    DIContainer container;
    container.SetUp();
    // These two are requested with no bridge fixture in place, so their factories must manage
    // without a host.
    EXPECT_NE(container.GetObject<PlayerPrefsManager>(), nullptr);
    EXPECT_NE(container.GetObject<Events::EventStore>(), nullptr);
}

// The table's services over a host: none is built by SetUp itself, each is
// built on its first request and the same instance comes back afterwards.
struct SetUpServices : Mirelo::Testing::BridgeFixture {
    SetUpServices() {
        // This path is process-wide state: it is set before the test body creates its container
        // and reset in the destructor, so later tests do not inherit it.
        SaveSystem::PersistencePaths::SetPersistentDataPath(
            runtime.application().persistentDataPath());
    }
    ~SetUpServices() override { SaveSystem::PersistencePaths::Reset(); }

    template <class T>
    void ExpectBuiltOnce(DIContainer& container, const char* name) {
        // EXPECT rather than ASSERT lets the sweep continue after a failure, and the name in the
        // message tells which service it was.
        T* first = container.GetObject<T>();
        EXPECT_NE(first, nullptr) << name;
        EXPECT_EQ(container.GetObject<T>(), first) << name;
    }
};

TEST_F(SetUpServices, EveryServiceOfTheTableIsBuiltOnItsFirstRequestOnly) {
    // A bridge holder hands the host its client when it is built.
    const size_t clientsBefore = holderClass->Count("setVeloClient");
    DIContainer container;
    container.SetUp();
    EXPECT_EQ(holderClass->Count("setVeloClient"), clientsBefore) << "SetUp builds nothing";

    // DialogManager has to come first. Its factory needs the bridge holder, and that shows as one
    // extra setVeloClient call; had BridgeHolder been requested earlier, the count would already
    // have moved.
    ExpectBuiltOnce<Utility::DialogManager>(container, "DialogManager");
    EXPECT_EQ(holderClass->Count("setVeloClient"), clientsBefore + 1)
        << "the dialog manager's factory built the bridge holder on the way";
    ExpectBuiltOnce<Utility::APIProvider>(container, "APIProvider");
    ExpectBuiltOnce<Utility::ShareManager>(container, "ShareManager");
    ExpectBuiltOnce<Bridge::BridgeHolder>(container, "BridgeHolder");
    ExpectBuiltOnce<Utility::AsyncRequestManager>(container, "AsyncRequestManager");
    ExpectBuiltOnce<TaskStore>(container, "TaskStore");
    ExpectBuiltOnce<PlayerPrefsManager>(container, "PlayerPrefsManager");
    ExpectBuiltOnce<IslandManager>(container, "IslandManager");
    ExpectBuiltOnce<OutfitManager>(container, "OutfitManager");
    ExpectBuiltOnce<SyncManager>(container, "SyncManager");
    ExpectBuiltOnce<IUserStatusSync>(container, "IUserStatusSync");
    ExpectBuiltOnce<Events::EventStore>(container, "EventStore");
    ExpectBuiltOnce<UserManager>(container, "UserManager");
    ExpectBuiltOnce<GemProductManager>(container, "GemProductManager");
    ExpectBuiltOnce<AudioBundleManager>(container, "AudioBundleManager");
    ExpectBuiltOnce<IAudioBundleManager>(container, "IAudioBundleManager");
    ExpectBuiltOnce<GameConstantsManager>(container, "GameConstantsManager");
    EXPECT_EQ(holderClass->Count("setVeloClient"), clientsBefore + 1) << "one bridge holder";
    // A null here differs from a missing key: an unregistered type would throw, so the table does
    // hold an entry for IGameManager.
    EXPECT_EQ(container.GetObject<IGameManager>(), nullptr) << "no start-up object is loaded";
}

TEST(DIContainer, SetUpRunsProvidedRegistrationsInTheirPlace) {
    const bool provided = DIContainer::ProvideRegistration(
        DIContainer::ExternalService::StoryManager, [](DIContainer& container) {
            container.Register<ExternalStub>([] { return std::make_shared<ExternalStub>(); });
        });
    // Whether the callback is accepted depends on test order. Run alone, this test goes ahead;
    // after a test that used the process-wide container, it is skipped.
    if (!provided) GTEST_SKIP() << "the process-wide container was set up by an earlier test";
    // Each external service takes one callback, so a second offer for StoryManager is refused.
    EXPECT_FALSE(DIContainer::ProvideRegistration(DIContainer::ExternalService::StoryManager,
                                                  [](DIContainer&) {}));

    DIContainer container;
    // Providing a callback registers nothing by itself; it runs when a container's SetUp reaches
    // it.
    EXPECT_THROW(container.GetObject<ExternalStub>(), DIContainer::KeyNotFoundException);
    container.SetUp();
    EXPECT_NE(container.GetObject<ExternalStub>(), nullptr);
}

TEST(DIContainer, InstanceIsOneContainerForAllThreads) {
    DIContainer* fromOther = nullptr;
    // Both threads may make the first call to instance() at the same moment. The join below comes
    // before fromOther is read, so that read does not race with the write.
    std::thread other([&] { fromOther = &DIContainer::instance(); });
    DIContainer* here = &DIContainer::instance();
    other.join();
    EXPECT_EQ(here, fromOther);
    EXPECT_EQ(here->GetObject<Events::EventStore>(), here->GetObject<Events::EventStore>());
    // Set up already: registrations from above core come too late now.
    EXPECT_FALSE(DIContainer::ProvideRegistration(DIContainer::ExternalService::ChestManager,
                                                  [](DIContainer&) {}));
}

}  // namespace
