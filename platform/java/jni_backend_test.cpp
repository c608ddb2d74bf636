// The JNI backend against a real JVM started in the test process, calling the
// classes under jni_test/ (compiled by the build).
#include "platform/java/jni_backend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>

#include "platform/java/java_class.h"
#include "platform/java/java_exception.h"
#include "platform/java/proxy.h"

// The last test calls this entry point directly, so it is declared here with the same C linkage as
// its definition.
extern "C" jint JNI_OnLoad(JavaVM* vm, void* reserved);
#include "platform/engine/log.h"
#include "platform/java/in_process_backend.h"

namespace Java {
namespace {

// One JVM per process, for every test.
std::shared_ptr<JniBackend> Jvm() {
    // The static is built on the first call and shared by later ones, so these options decide how
    // the VM runs for the whole test process. -Xrs makes the JVM leave signals such as SIGINT and
    // SIGTERM to the process.
    static std::shared_ptr<JniBackend> backend =
        JniBackend::Create({std::string("-Djava.class.path=") + MIRELO_JAVA_CLASSES, "-Xrs"});
    return backend;
}

class JniBackendTest : public ::testing::Test {
  protected:
    JniBackendTest() : backend(Jvm()), active(backend), fixture("mirelo.test.Fixture") {}

    // The order of these members matters: active makes the backend current before fixture looks
    // its class up by name, and destruction runs the other way round.
    std::shared_ptr<JniBackend> backend;
    ScopedBackend active;
    Class fixture;
};

TEST_F(JniBackendTest, PrimitivesCrossBothWays) {
    EXPECT_EQ(fixture.CallStatic<bool>("not", true), false);
    EXPECT_EQ(fixture.CallStatic<int8_t>("negate", int8_t{5}), int8_t{-5});
    EXPECT_EQ(fixture.CallStatic<char16_t>("next", u'a'), u'b');
    EXPECT_EQ(fixture.CallStatic<int16_t>("twice", int16_t{-300}), int16_t{-600});
    // The sum lands exactly on the largest int32_t, 2147483600 + 47 = 2147483647, so the top of
    // the range is covered without overflowing.
    EXPECT_EQ(fixture.CallStatic<int32_t>("add", int32_t{2147483600}, int32_t{47}), 2147483647);
    // Neither 2^40 nor 2^60 fits in 32 bits, so a value cut to an int on either crossing would
    // arrive as 0.
    EXPECT_EQ(fixture.CallStatic<int64_t>("shifted", int64_t{1} << 40), int64_t{1} << 60);
    EXPECT_FLOAT_EQ(fixture.CallStatic<float>("half", 3.0f), 1.5f);
    EXPECT_DOUBLE_EQ(fixture.CallStatic<double>("third", 1.0), 1.0 / 3.0);
}

TEST_F(JniBackendTest, TextKeepsEveryCodePointIncludingThoseOutsideTheBasicPlane) {
    struct Case {
        std::string text;
        // What Java saw: UTF-16 units and code points. In the wave and drop text each emoji takes
        // two units and the other six characters one, giving 2 + 6 + 2 = 10 units but 8 points.
        std::string described;
    } cases[] = {
        {"", "units=0 points=0"},
        {"water", "units=5 points=5"},
        {"مرحبا", "units=5 points=5"},
        {"น้ำ", "units=3 points=3"},
        // Modified UTF-8 would mangle these; they must arrive as surrogate pairs.
        {"🌊 drop 💧", "units=10 points=8"},
        {std::string("a\0b", 3), "units=3 points=3"},
    };
    for (const auto& c : cases) {
        // An echo alone could pass with two conversions that are wrong in mirrored ways; describe
        // checks the text as it stood on the Java side.
        EXPECT_EQ(fixture.CallStatic<std::string>("echo", c.text), c.text);
        EXPECT_EQ(fixture.CallStatic<std::string>("describe", c.text), c.described) << c.text;
    }
}

TEST_F(JniBackendTest, StringArraysAndNullStrings) {
    const std::vector<std::string> items{"one", "двa", "🌊"};
    // Reversing shows that the elements were read one by one in Java, and mixes ASCII, Cyrillic
    // and a surrogate pair in one array.
    EXPECT_EQ(fixture.CallStatic<std::vector<std::string>>("reversed", items),
              (std::vector<std::string>{"🌊", "двa", "one"}));
    EXPECT_EQ(fixture.CallStatic<std::vector<std::string>>("reversed", std::vector<std::string>{}),
              std::vector<std::string>{});
    // InvokeStatic hands back the raw Value, so a null string can be told apart from an empty one.
    Value nothing = fixture.InvokeStatic("nothing", "()Ljava/lang/String;", {});
    EXPECT_TRUE(nothing.isNull());
    // The null carries a type, so it can be checked against the String parameter in the signature.
    const Value nullText[] = {Value::Null(Type::String)};
    EXPECT_EQ(fixture.InvokeStatic("describe", "(Ljava/lang/String;)Ljava/lang/String;", nullText)
                  .Get<std::string>(),
              "null");
}

TEST_F(JniBackendTest, ObjectsKeepTheirStateAndIdentityAndReleaseTheirReferences) {
    // Taken after the fixture was built, so the references it holds are in both counts and cancel
    // out.
    const size_t before = backend->LiveReferenceCount();
    {
        Object counter = fixture.CallStatic<Object>("newCounter", std::string("cups"));
        ASSERT_FALSE(counter.IsNull());
        EXPECT_EQ(counter.className(), "mirelo.test.Counter");
        // Counting on from 1 to 2 shows that both calls reach the same Java object rather than a
        // fresh copy.
        EXPECT_EQ(counter.Call<int32_t>("increment"), 1);
        EXPECT_EQ(counter.Call<int32_t>("increment"), 2);
        EXPECT_EQ(counter.Call<std::string>("name"), "cups");

        // Built from the same name as the first counter, so only identity, not content, can tell
        // the two apart.
        Object other = fixture.CallStatic<Object>("newCounter", std::string("cups"));
        EXPECT_FALSE(counter.IsSameObject(other));
        EXPECT_TRUE(fixture.CallStatic<bool>("same", counter, counter));
        EXPECT_FALSE(fixture.CallStatic<bool>("same", counter, other));
        EXPECT_GT(backend->LiveReferenceCount(), before);
    }
    // Leaving the block destroyed both Objects, and the last copy of each gave its global
    // reference back. A higher count here means that some call kept a reference.
    EXPECT_EQ(backend->LiveReferenceCount(), before);
}

TEST_F(JniBackendTest, JavaFailuresArriveAsJavaExceptionsWithTheirClassAndMessage) {
    struct Case {
        // Each call is wrapped so that it runs inside the try below and not while the table is
        // being built.
        std::function<void()> call;
        std::string className;
        std::string messagePart;
    } cases[] = {
        {[&] { fixture.CallStatic<void>("fail", std::string("no water")); },
         "java.lang.IllegalStateException", "no water"},
        {[&] { fixture.CallStatic<void>("missing"); }, "java.lang.NoSuchMethodError", "missing"},
        // Right name, wrong parameter types: another overload, which does not exist.
        {[&] { fixture.CallStatic<int32_t>("add", int64_t{1}, int64_t{2}); },
         "java.lang.NoSuchMethodError", "add"},
        {[&] { Class("mirelo.test.Nowhere"); }, "java.lang.ClassNotFoundException",
         "mirelo.test.Nowhere"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // ADD_FAILURE records the miss without throwing, so the remaining cases still run.
            ADD_FAILURE() << "no exception for " << c.className;
        } catch (const JavaException& e) {
            EXPECT_EQ(e.className(), c.className);
            // Only a part is compared, because the rest of the wording may come from the JVM.
            EXPECT_NE(e.message().find(c.messagePart), std::string::npos) << e.message();
        }
    }
    // The JVM is still usable after each of them.
    EXPECT_EQ(fixture.CallStatic<int32_t>("add", int32_t{1}, int32_t{2}), 3);
}

TEST_F(JniBackendTest, NativeThreadsAttachOnTheirFirstCall) {
    std::atomic<int> sum{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&, i] {
            // Thread i adds i + 1 fifty times, so thread 0 contributes 50 and thread 3 contributes
            // 200; the total is 500.
            for (int k = 0; k < 50; ++k)
                sum += fixture.CallStatic<int32_t>("add", i, int32_t{1});
        });
    // The threads use sum and fixture by reference, so they must end before the total is read and
    // before either goes out of scope.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(sum.load(), 50 * (1 + 2 + 3 + 4));
}

// A client with all its methods answered. The greet handler captures this, so the struct has to
// stay at one address; its atomic member already rules out copying and moving.
struct ClientProxy {
    Proxy proxy{"mirelo.test.Client"};
    // Atomic because Java may run greet on a thread of its own while the test thread reads the
    // count.
    std::atomic<int> greetings{0};
    ClientProxy() {
        proxy
            .On<std::string(std::string, int32_t)>("greet",
                                                   [this](std::string name, int32_t times) {
                                                       ++greetings;
                                                       std::string out;
                                                       for (int i = 0; i < times; ++i)
                                                           out += "hi " + name + ";";
                                                       return out;
                                                   })
            .On<int64_t(int64_t)>("stamp", [](int64_t v) { return v + 1; })
            .On<bool()>("ready", [] { return true; })
            .On<void()>("ping", [] {});
    }
};

TEST_F(JniBackendTest, JavaCallsAProxyFromItsOwnThreadsAndFromThisOne) {
    ClientProxy client;
    EXPECT_EQ(client.proxy.object().className(), "mirelo.test.Client");
    for (const char* method : {"callClient", "callClientOnThread"}) {
        // Declared puts the interface name into the signature. A plain Object is described as
        // java.lang.Object, which would not name the overload that takes a Client. The expected
        // text joins the answers of greet for two rounds, stamp (42 is its answer to 41) and
        // ready.
        EXPECT_EQ(fixture.CallStatic<std::string>(
                      method, Value::Declared("mirelo.test.Client", client.proxy.object()),
                      std::string("🌊")),
                  "hi 🌊;hi 🌊;|42|true")
            << method;
    }
    // One greet for each of the two entry methods; the repeat count is handled inside the handler
    // and does not add calls.
    EXPECT_EQ(client.greetings.load(), 2);
    // equals/hashCode/toString stay on the Java side, by identity.
    const Value self = Value::Declared("mirelo.test.Client", client.proxy.object());
    EXPECT_TRUE(fixture.CallStatic<bool>("clientEquals", self, self));
}

TEST_F(JniBackendTest, AProxyFailureReachesJavaAsAnExceptionAndAGoneProxyRefusesCalls) {
    Engine::LogCapture logs;
    // Declared outside the block so that it outlives the Proxy whose object it takes over.
    Object kept;
    {
        Proxy client("mirelo.test.Client");
        client.On<std::string(std::string, int32_t)>(
            "greet", [](std::string, int32_t) -> std::string {
                throw std::runtime_error("the mascot is asleep");
            });
        const std::string answer = fixture.CallStatic<std::string>(
            "callClient", Value::Declared("mirelo.test.Client", client.object()), std::string("x"));
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(answer.rfind("threw java.lang.RuntimeException", 0), 0u) << answer;
        EXPECT_NE(answer.find("the mascot is asleep"), std::string::npos) << answer;
        // The failure is also logged on the C++ side, so it leaves a trace even if Java swallows
        // the exception.
        EXPECT_TRUE(logs.Contains("the mascot is asleep"));

        // A method the table lacks.
        client.On<std::string(std::string, int32_t)>(
            "greet", [](std::string, int32_t) { return std::string("ok"); });
        // With greet now replaced by one that succeeds, callClient gets past it and stops at
        // stamp, which has no handler.
        const std::string unanswered = fixture.CallStatic<std::string>(
            "callClient", Value::Declared("mirelo.test.Client", client.object()), std::string("x"));
        EXPECT_EQ(unanswered.rfind("threw ", 0), 0u) << unanswered;
        EXPECT_NE(unanswered.find("stamp"), std::string::npos) << unanswered;

        kept = client.object();
    }
    // The Proxy is gone while Java (and a C++ copy) still hold its object.
    const std::string late = fixture.CallStatic<std::string>(
        "callClient", Value::Declared("mirelo.test.Client", kept), std::string("x"));
    EXPECT_EQ(late.rfind("threw java.lang.IllegalStateException", 0), 0u) << late;
}

TEST_F(JniBackendTest, AnObjectOfAnotherBackendIsRefused) {
    auto inProcess = std::make_shared<InProcessBackend>();
    // A handle has meaning only to the backend that issued it. Looked up in another one, the same
    // number could stand for an unrelated object, so the call has to fail instead.
    Object foreign = inProcess->NewObject("mirelo.test.Counter", MethodTable());
    EXPECT_THROW(fixture.CallStatic<bool>("same", foreign, foreign), JavaException);
}

TEST_F(JniBackendTest, LoadingTheLibraryMakesTheAppsJvmTheActiveBackend) {
    // Sets the current backend aside for this test, so the one JNI_OnLoad installs does not stay
    // current for the tests that follow.
    ScopedBackend restore(nullptr);
    ASSERT_EQ(Backend::Current()->name(), "in-process");
    EXPECT_EQ(JNI_OnLoad(backend->vm(), nullptr), JNI_VERSION_1_6);
    // JNI_OnLoad returns the same version even when the backend could not start, so this check is
    // the one that proves the switch.
    EXPECT_EQ(Backend::Current()->name(), "jni");
    EXPECT_EQ(Class("mirelo.test.Fixture").CallStatic<int32_t>("add", int32_t{20}, int32_t{22}),
              42);
}

}  // namespace
}  // namespace Java
