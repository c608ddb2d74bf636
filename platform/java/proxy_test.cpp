/*
 * Exercises proxies through the whole path from a Java-side call to a C++ handler and back, and
 * the core directly in one case. The tests cover matching by name and signature, concurrent calls,
 * the conversion of C++ exceptions into logged Java errors, and calls that arrive during or after
 * the release of the proxy. A log capture in the fixture lets them check that failures are
 * reported and successes are not.
 */
#include "platform/java/proxy.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/log.h"
#include "platform/java/java_class.h"
#include "platform/java/recording_object.h"
#include "platform/java/test_support.h"

namespace Java {
namespace {

using Testing::JavaErrorOf;
using Testing::kVeloApi;

struct Proxies : Testing::BackendFixture {
    Engine::LogCapture log;
};

TEST_F(Proxies, TheJavaSideCallsHandlersByNameAndSignature) {
    std::string tasks;
    bool animate = false;
    int32_t session = 0;
    Proxy client(kVeloApi);
    client
        .On<void(std::string, bool, int32_t)>("setTasks",
                                              [&](std::string json, bool anim, int32_t id) {
                                                  tasks = json;
                                                  animate = anim;
                                                  session = id;
                                              })
        .On<bool()>("onBackButtonClick", [] { return true; });
    const Object& java = client.object();
    EXPECT_EQ(java.className(), kVeloApi);

    java.Call("setTasks", "[]", true, 7);
    EXPECT_EQ(tasks, "[]");
    EXPECT_TRUE(animate);
    EXPECT_EQ(session, 7);
    EXPECT_TRUE(java.Call<bool>("onBackButtonClick"));

    // Handlers can join after the object went to Java.
    client.On<void(int64_t, int64_t, bool)>(
        "setDailyReviewTimeRange",
        [&](int64_t from, int64_t, bool) { session = static_cast<int32_t>(from); });
    java.Call("setDailyReviewTimeRange", int64_t{11}, int64_t{12}, false);
    EXPECT_EQ(session, 11);
    EXPECT_EQ(log.Messages().size(), 0u);
}

// Eight threads make 2000 rounds each, and both handlers must run exactly once per round. The
// counters are atomic because the proxy doesn't serialize its handlers.
TEST_F(Proxies, ManyHostThreadsCallAtOnce) {
    constexpr int kThreads = 8;
    constexpr int kCalls = 2000;
    std::atomic<int64_t> gems{0};
    std::atomic<int> syncs{0};
    Proxy client(kVeloApi);
    client.On<void(int32_t, int32_t)>("addGems", [&](int32_t, int32_t target) { gems += target; })
        .On<void()>("syncAll", [&] { ++syncs; });
    Object java = client.object();

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kCalls; ++i) {
                // Each thread adds its own number, 1 to 8, so the expected total is 2000 * 36 =
                // 72000, and a lost or misrouted call changes it.
                java.Call("addGems", 0, t + 1);
                java.Call("syncAll");
            }
        });
    }
    // The counters are read after the joins, when no call can still be under way.
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(gems.load(), int64_t{kCalls} * (kThreads * (kThreads + 1) / 2));
    EXPECT_EQ(syncs.load(), kThreads * kCalls);
}

// A std::exception keeps its message but becomes a RuntimeException, while a JavaException keeps
// both its class and its message. Each failure adds one log entry, hence the count of 2.
TEST_F(Proxies, AThrowingHandlerBecomesAJavaErrorAndIsLogged) {
    Proxy client(kVeloApi);
    client.On<void(std::string)>("setDeviceInfo",
                                 [](std::string) { throw std::runtime_error("bad device info"); });
    client.On<void(int32_t)>("switchScene", [](int32_t) {
        throw JavaException("java.lang.IllegalArgumentException", "scene 9");
    });

    JavaError error = JavaErrorOf([&] { client.object().Call("setDeviceInfo", "{"); });
    EXPECT_EQ(error.className, "java.lang.RuntimeException");
    EXPECT_EQ(error.message, "bad device info");
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception,
                             std::string("[Java] ") + kVeloApi +
                                 ".setDeviceInfo(Ljava/lang/String;)V called from Java failed: "
                                 "bad device info"));
    error = JavaErrorOf([&] { client.object().Call("switchScene", 9); });
    EXPECT_EQ(error.className, "java.lang.IllegalArgumentException");
    EXPECT_EQ(error.message, "scene 9");
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 2u);
}

TEST_F(Proxies, TheCoreAnswersWithAnErrorAndNeverThrows) {
    // What a JNI backend relies on to raise a pending Java exception instead.
    ProxyCore core(kVeloApi);
    core.EditTable([](MethodTable& t) {
        // An int isn't a std::exception, so it reaches the catch-all branch and its value doesn't
        // show in the message.
        t.Add<void()>("pause", [] { throw 42; });
        t.Add<int32_t(int32_t)>("twice", [](int32_t v) { return v * 2; });
    });
    const std::vector<Value> one{int32_t{4}};

    // With the core called directly, the signature is spelled out by hand and must equal the one
    // the table derived from the C++ types.
    auto ok = core.Invoke("twice", "(I)I", one);
    EXPECT_FALSE(ok.error);
    EXPECT_EQ(ok.value, Value(int32_t{8}));
    auto thrown = core.Invoke("pause", "()V", {});
    ASSERT_TRUE(thrown.error);
    EXPECT_EQ(thrown.error->className, "java.lang.RuntimeException");
    EXPECT_EQ(thrown.error->message, "unknown exception");
    auto missing = core.Invoke("resume", "()V", {});
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->className, "java.lang.NoSuchMethodError");
    EXPECT_EQ(missing.error->message, std::string("resume()V on ") + kVeloApi);
    // The thrown 42 and the missing method are logged; the successful call isn't.
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 2u);
}

TEST_F(Proxies, AMethodTheProxyLacksFailsOnTheJavaSideAndIsLogged) {
    Proxy client(kVeloApi);
    client.On<void(bool)>("setSound", [](bool) {});
    // The integer 1 makes the signature (I)V, which isn't converted to the declared (Z)V. The
    // message lists the overload that does exist, to help find such slips.
    JavaError error = JavaErrorOf([&] { client.object().Call("setSound", 1); });
    EXPECT_EQ(error.className, "java.lang.NoSuchMethodError");
    EXPECT_EQ(error.message, std::string("setSound(I)V on ") + kVeloApi + " (it has setSound(Z)V)");
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "setSound(I)V"));
}

// The recorded argument keeps the Java-side object alive after the inner scope has destroyed the
// Proxy. The core is still reachable through it and answers with an error, so the handler, whose
// count stays 0, doesn't run.
TEST_F(Proxies, AJavaReferenceThatOutlivesTheProxyGetsAnErrorNotACrash) {
    auto holder = std::make_shared<RecordingObject>();
    backend->DefineClass(Testing::kBridgeHolder, holder);
    int resumes = 0;
    {
        Proxy client(kVeloApi);
        client.On<void()>("resume", [&] { ++resumes; });
        Class(Testing::kBridgeHolder).CallStatic("setVeloClient", client.object());
    }
    Object kept = holder->Calls().at(0).args.at(0).Get<Object>();
    JavaError error = JavaErrorOf([&] { kept.Call("resume"); });
    EXPECT_EQ(error.className, "java.lang.IllegalStateException");
    EXPECT_EQ(resumes, 0);
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "has been released"));

    // Two references remain here, this local one and the one among the recorded arguments. Both
    // must go before the live count can reach 0.
    kept = Object();
    holder->Clear();
    EXPECT_EQ(backend->LiveObjectCount(), 0u);
}

// The handler destroys its Proxy while Invoke is still running it. Detach finds just the calling
// thread's entry and returns at once, and the shared handler pointer in Invoke keeps the lambda
// alive until it returns.
TEST_F(Proxies, AHandlerMayReleaseItsOwnProxy) {
    auto client = std::make_unique<Proxy>(kVeloApi);
    client->On<void()>("clearUserData", [&] { client.reset(); });
    // A copy is needed, because the reference from object() would dangle once the handler has
    // reset the client.
    Object java = client->object();
    java.Call("clearUserData");
    EXPECT_EQ(client, nullptr);
    EXPECT_EQ(JavaErrorOf([&] { java.Call("clearUserData"); }).className,
              "java.lang.IllegalStateException");
}

}  // namespace
}  // namespace Java
