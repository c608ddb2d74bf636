/*
 * Runs typed calls through Object, Class and Proxy against in-process backends and checks what
 * arrives on each side. Most tests register handlers with a MethodTable, or a RecordingObject when
 * the written signatures matter, then make calls and compare answers, recorded calls or Java
 * errors. Class and Proxy are built without naming a backend, so they depend on the fixture's
 * backend being the current one. The later tests count live objects and references, so there the
 * order in which holders go away is part of what is tested.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/java/java_class.h"
#include "platform/java/method_table.h"
#include "platform/java/proxy.h"
#include "platform/java/recording_object.h"
#include "platform/java/test_support.h"

namespace Java {
namespace {

using Testing::JavaErrorOf;
using Testing::kAndroidHost;
using Testing::kBridgeHolder;
using Testing::kVeloApi;

struct JavaCalls : Testing::BackendFixture {
    // An object whose every method answers its first argument.
    std::shared_ptr<RecordingObject> echo = [] {
        auto r = std::make_shared<RecordingObject>();
        r->Respond([](const RecordedCall& c) -> std::optional<Value> {
            if (c.args.empty()) return std::nullopt;
            return c.args[0];
        });
        return r;
    }();

    // Joins name and signature in call order, as in "z(Z)Z", so one comparison covers which
    // descriptors were written and in what sequence.
    std::vector<std::string> Signatures(const RecordingObject& r) {
        std::vector<std::string> out;
        for (const auto& c : r.Calls())
            out.push_back(c.method + c.signature);
        return out;
    }
};

// Each call's signature comes from the C++ argument types and the requested result type. The echo
// returns the argument, so a value must survive conversion in both directions to compare equal.
TEST_F(JavaCalls, InstanceCallsCarryEachTypeBothWays) {
    Object obj = backend->NewObject("com.a.Echo", echo);
    Object other = backend->NewObject("com.a.Other", MethodTable());

    EXPECT_EQ(obj.Call<bool>("z", true), true);
    // The explicit int8_t picks descriptor B; a plain -7 is an int and would be sent as I.
    EXPECT_EQ(obj.Call<int8_t>("b", int8_t{-7}), -7);
    EXPECT_EQ(obj.Call<char16_t>("c", char16_t{0x4e2d}), char16_t{0x4e2d});
    // This value and the next two lie outside the next narrower type: -300 does not fit int8_t,
    // -70000 does not fit int16_t, and 1 << 40 does not fit int32_t. A cut to the wrong width
    // would show.
    EXPECT_EQ(obj.Call<int16_t>("s", int16_t{-300}), -300);
    EXPECT_EQ(obj.Call<int32_t>("i", int32_t{-70000}), -70000);
    EXPECT_EQ(obj.Call<int64_t>("j", int64_t{1} << 40), int64_t{1} << 40);
    // 1.25 and 2.5 are exact in binary, so comparing with == is sound.
    EXPECT_EQ(obj.Call<float>("f", 1.25f), 1.25f);
    EXPECT_EQ(obj.Call<double>("d", 2.5), 2.5);
    // The two escaped bytes form one UTF-8 character and must come back unchanged.
    EXPECT_EQ(obj.Call<std::string>("str", std::string("h\xc3\xa9llo")), "h\xc3\xa9llo");
    EXPECT_EQ(obj.Call<std::vector<std::string>>("arr", std::vector<std::string>{"a", "b"}),
              (std::vector<std::string>{"a", "b"}));
    // The null carries Type::String, so it is still declared as a String and reads back as
    // nullopt.
    EXPECT_EQ(obj.Call<std::optional<std::string>>("opt", Value::Null(Type::String)), std::nullopt);
    EXPECT_TRUE(obj.Call<Object>("obj", other).IsSameObject(other));
    EXPECT_TRUE(obj.Call<Object>("nul", nullptr).IsNull());
    // Declared sets the class written in the signature: the object is a com.a.Other, yet the list
    // below expects Lcom/a/Api;.
    EXPECT_TRUE(obj.Call<Object>("as", Value::Declared("com.a.Api", other)).IsSameObject(other));
    // The echo answers this call too, but a V signature discards the answer.
    obj.Call<void>("v", "ignored");

    // An Object argument is described by its own class, as in Lcom/a/Other;, while an Object
    // result and a bare nullptr are described as java.lang.Object.
    EXPECT_EQ(Signatures(*echo), (std::vector<std::string>{
                                     "z(Z)Z",
                                     "b(B)B",
                                     "c(C)C",
                                     "s(S)S",
                                     "i(I)I",
                                     "j(J)J",
                                     "f(F)F",
                                     "d(D)D",
                                     "str(Ljava/lang/String;)Ljava/lang/String;",
                                     "arr([Ljava/lang/String;)[Ljava/lang/String;",
                                     "opt(Ljava/lang/String;)Ljava/lang/String;",
                                     "obj(Lcom/a/Other;)Ljava/lang/Object;",
                                     "nul(Ljava/lang/Object;)Ljava/lang/Object;",
                                     "as(Lcom/a/Api;)Ljava/lang/Object;",
                                     "v(Ljava/lang/String;)V",
                                 }));
}

TEST_F(JavaCalls, StaticCallsUseTheHostsJavaTypes) {
    auto holder = std::make_shared<RecordingObject>();
    holder->Answer("getCompletedTasksInRange", "[]")
        .Answer("getCompletedTasks", "[{}]")
        .Answer("getLocalizedDateString", "May 1")
        .Answer("getSystemFonts", std::vector<std::string>{"/fonts/a.ttf"})
        .Answer("getUserId", int64_t{42});
    backend->DefineClass(kBridgeHolder, holder);
    Class cls(kBridgeHolder);

    // Plain int literals are sent as I, hence (II) in the expected list.
    EXPECT_EQ(cls.CallStatic<std::string>("getCompletedTasksInRange", 10, 20), "[]");
    EXPECT_EQ(cls.CallStatic<std::string>("getCompletedTasks", int64_t{1714521600}), "[{}]");
    EXPECT_EQ(cls.CallStatic<std::string>("getLocalizedDateString", int64_t{5}, true, false),
              "May 1");
    EXPECT_EQ(cls.CallStatic<std::vector<std::string>>("getSystemFonts"),
              (std::vector<std::string>{"/fonts/a.ttf"}));
    EXPECT_EQ(cls.CallStatic<int64_t>("getUserId"), 42);
    // With no result type named, the call is written as returning V.
    cls.CallStatic("onReady");
    cls.CallStatic("sendRequest", "0f8fad5b-d9cb-469f-a165-70867728950e", "NETWORK", "{}");

    EXPECT_EQ(Signatures(*holder),
              (std::vector<std::string>{
                  "getCompletedTasksInRange(II)Ljava/lang/String;",
                  "getCompletedTasks(J)Ljava/lang/String;",
                  "getLocalizedDateString(JZZ)Ljava/lang/String;",
                  "getSystemFonts()[Ljava/lang/String;",
                  "getUserId()J",
                  "onReady()V",
                  "sendRequest(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
              }));
    const auto calls = holder->Calls();
    EXPECT_TRUE(calls[0].isStatic);
    EXPECT_EQ(calls[0].owner, kBridgeHolder);
    // The calls are stored in the order made, so index 2 is getLocalizedDateString.
    EXPECT_EQ(calls[2].args, (std::vector<Value>{int64_t{5}, true, false}));
}

TEST_F(JavaCalls, TypedHandlersReceiveConvertedArguments) {
    // The handlers write to these by reference, so they are declared before the host and outlive
    // it.
    std::string seenKey, seenArgs;
    MethodTable methods;
    // The two getText handlers share a name and differ only in signature, so the number of strings
    // passed decides which one runs.
    methods
        .Add<std::string(std::string)>("getText", [](const std::string& key) { return "T:" + key; })
        .Add<std::string(std::string, std::string)>("getText",
                                                    [&](std::string key, std::string args) {
                                                        seenKey = key;
                                                        seenArgs = args;
                                                        return std::string("with args");
                                                    })
        .Add<void(int32_t, bool)>("setPair", [&](int32_t id, bool on) {
            seenKey = std::to_string(id);
            seenArgs = on ? "on" : "off";
        });
    Object host = backend->NewObject(kAndroidHost, std::move(methods));

    EXPECT_EQ(host.Call<std::string>("getText", "hello"), "T:hello");
    EXPECT_EQ(host.Call<std::string>("getText", "k", "[1,\"x\"]"), "with args");
    EXPECT_EQ(seenKey, "k");
    EXPECT_EQ(seenArgs, "[1,\"x\"]");
    host.Call("setPair", 3, true);
    // setPair stored "3" and "on", so the joined text also shows that the int and the bool arrived
    // in the right order.
    EXPECT_EQ(seenKey + seenArgs, "3on");
}

TEST_F(JavaCalls, LookupFailuresNameWhatIsMissing) {
    MethodTable hostMethods;
    hostMethods.Add<std::string(std::string)>("getText", [](std::string k) { return k; })
        .Add<std::string(std::string, std::string)>("getText",
                                                    [](std::string k, std::string) { return k; })
        .Add<int64_t()>("getUserId", [] { return int64_t{1}; });
    Object host = backend->NewObject(kAndroidHost, std::move(hostMethods));
    // The holder needs to be defined for Class to find it; its one method is there so that
    // getUserId is missing from the statics while the host has it.
    backend->DefineClass(kBridgeHolder,
                         MethodTable().Add<Object()>("getAndroidHost", [] { return Object(); }));
    Class holder(kBridgeHolder);

    struct Case {
        const char* what;
        std::function<void()> call;
        std::string className;
        std::string message;
    };
    const std::string onHost = std::string(" on ") + kAndroidHost;
    const std::vector<Case> cases{
        {"missing class", [] { static_cast<void>(Class("com.tavrinex.Missing")); },
         "java.lang.ClassNotFoundException", "com.tavrinex.Missing"},
        {"missing method", [&] { host.Call("onReady"); }, "java.lang.NoSuchMethodError",
         "onReady()V" + onHost},
        {"argument types differ", [&] { host.Call<std::string>("getText", 5); },
         "java.lang.NoSuchMethodError",
         "getText(I)Ljava/lang/String;" + onHost +
             " (it has getText(Ljava/lang/String;)Ljava/lang/String;, "
             "getText(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;)"},
        {"result type differs", [&] { host.Call<int32_t>("getUserId"); },
         "java.lang.NoSuchMethodError", "getUserId()I" + onHost + " (it has getUserId()J)"},
        {"static method missing", [&] { holder.CallStatic<int64_t>("getUserId"); },
         "java.lang.NoSuchMethodError", std::string("static getUserId()J on ") + kBridgeHolder},
    };
    // The label in what tells which case failed, since all of them share these two checks.
    for (const auto& c : cases) {
        JavaError error = JavaErrorOf(c.call);
        EXPECT_EQ(error.className, c.className) << c.what;
        EXPECT_EQ(error.message, c.message) << c.what;
    }
}

// One handler throws a JavaException, which must arrive unchanged. The other throws a
// std::runtime_error, which Dispatch wraps as java.lang.RuntimeException with the same text.
TEST_F(JavaCalls, AJavaSideExceptionReachesTheCallerAsItsClassAndMessage) {
    MethodTable methods;
    // The first lambda only throws, so it states int64_t itself; otherwise its result type would
    // be deduced as void.
    methods
        .Add<int64_t()>("getUserId",
                        []() -> int64_t {
                            throw JavaException("java.lang.IllegalStateException",
                                                "no signed-in user");
                        })
        .Add<void()>("onReady", [] { throw std::runtime_error("host crashed"); });
    Object host = backend->NewObject(kAndroidHost, std::move(methods));

    JavaError error = JavaErrorOf([&] { host.Call<int64_t>("getUserId"); });
    EXPECT_EQ(error.className, "java.lang.IllegalStateException");
    EXPECT_EQ(error.message, "no signed-in user");
    error = JavaErrorOf([&] { host.Call("onReady"); });
    EXPECT_EQ(error.className, "java.lang.RuntimeException");
    EXPECT_EQ(error.message, "host crashed");
    // A caller that knows only std::exception still gets both parts, joined as class, colon and
    // message.
    try {
        host.Call<int64_t>("getUserId");
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "java.lang.IllegalStateException: no signed-in user");
    }
}

TEST_F(JavaCalls, BadCallsAndBadAnswersAreJavaErrorsNotCrashes) {
    auto host = std::make_shared<RecordingObject>();
    // The int answer does not fit the J that the first case asks for, so CheckResult refuses it.
    // The null String does fit its signature, and fails only when it is read as a std::string.
    host->Answer("getUserId", int32_t{7}).Answer("getText", Value::Null(Type::String));
    Object obj = backend->NewObject(kAndroidHost, host);
    // Stays alive through the test, so the foreign object is refused for belonging to another live
    // backend, not for having lost its own.
    auto otherBackend = std::make_shared<InProcessBackend>();
    Object foreign = otherBackend->NewObject("com.a.B", MethodTable());
    // A single int is one argument short for (II)V, and it does not fit (J)V because an int is not
    // widened to a long.
    const std::vector<Value> one{int32_t{1}};

    struct Case {
        const char* what;
        std::function<void()> call;
        std::string className;
    };
    // The first two cases fail on the host's answer, the next two on an empty Object or Class, and
    // the rest on the checks before dispatch. The malformed signature lacks the semicolon after
    // its class name.
    const std::vector<Case> cases{
        {"answer of another type", [&] { obj.Call<int64_t>("getUserId"); },
         "java.lang.ClassCastException"},
        {"null where a String is required", [&] { obj.Call<std::string>("getText", "k"); },
         "java.lang.NullPointerException"},
        {"call on a null object", [] { Object().Call("onReady"); },
         "java.lang.NullPointerException"},
        {"static call on no class", [] { Class().CallStatic("onReady"); },
         "java.lang.NullPointerException"},
        {"malformed signature", [&] { obj.Invoke("getText", "(Ljava/lang/String)V", {}); },
         "java.lang.IllegalArgumentException"},
        {"too few arguments", [&] { obj.Invoke("onTaskClicked", "(II)V", one); },
         "java.lang.IllegalArgumentException"},
        {"argument does not fit", [&] { obj.Invoke("onTaskClicked", "(J)V", one); },
         "java.lang.IllegalArgumentException"},
        {"object of another backend", [&] { obj.Call("setClient", foreign); },
         "java.lang.IllegalArgumentException"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JavaErrorOf(c.call).className, c.className) << c.what;
    // The same null answer is accepted once the caller asks for an optional.
    EXPECT_EQ(obj.Call<std::optional<std::string>>("getText", "k"), std::nullopt);
    // Only the calls that got past the checks reached the Java side.
    EXPECT_EQ(host->Count("getUserId"), 1u);
    EXPECT_EQ(host->Count("onTaskClicked"), 0u);
    EXPECT_EQ(host->Count("setClient"), 0u);
}

// An Object handler may be given a signature that names any class, while other types must match
// exactly: int32_t is not J, std::string is not com.a.B, and an int32_t result is not V.
TEST_F(JavaCalls, AGivenSignatureMustAgreeWithTheHandlerTypes) {
    MethodTable t;
    EXPECT_NO_THROW(t.Add<void(Object)>("setVeloClient",
                                        "(Lcom/tavrinex/orvalapp/feature/game/velo/bridge/api/"
                                        "VeloApi;)V",
                                        [](Object) {}));
    EXPECT_THROW(t.Add<void(int32_t)>("f", "(J)V", [](int32_t) {}), std::invalid_argument);
    EXPECT_THROW(t.Add<void(std::string)>("f", "(Lcom/a/B;)V", [](std::string) {}),
                 std::invalid_argument);
    EXPECT_THROW(t.Add<int32_t()>("f", "()V", [] { return 1; }), std::invalid_argument);
    // A raw handler has no C++ types to compare, so what fails here is the signature itself, which
    // has no closing parenthesis.
    EXPECT_THROW(t.AddRaw("f", "(I", [](std::span<const Value>) { return Value(); }),
                 std::invalid_argument);
    // Only the first Add counts, so a refused one leaves no entry behind.
    EXPECT_EQ(t.size(), 1u);
}

TEST_F(JavaCalls, TheBridgeHolderHandsOutTheHostAndTakesTheClient) {
    auto hostMethods = std::make_shared<RecordingObject>();
    hostMethods->Answer("getUserId", int64_t{1001});
    Object host = backend->NewObject(kAndroidHost, hostMethods);
    Object veloClient;
    MethodTable statics;
    // The lambda keeps its own copy of host, so the object stays alive as long as the class is
    // defined. The setVeloClient signature is spelled out because Object alone would say
    // java.lang.Object, while the call below passes an object of class kVeloApi.
    statics.Add<Object()>("getAndroidHost", [host] { return host; })
        .Add<void(Object)>("setVeloClient",
                           "(Lcom/tavrinex/orvalapp/feature/game/velo/bridge/api/VeloApi;)V",
                           [&](Object client) { veloClient = client; });
    backend->DefineClass(kBridgeHolder, std::move(statics));

    Class holder(kBridgeHolder);
    Object android = holder.CallStatic<Object>("getAndroidHost");
    // The result is declared as java.lang.Object, but the handle still reports the host's real
    // class.
    EXPECT_EQ(android.className(), kAndroidHost);
    EXPECT_TRUE(android.IsSameObject(holder.CallStatic<Object>("getAndroidHost")));
    EXPECT_EQ(android.Call<int64_t>("getUserId"), 1001);

    bool resumed = false;
    Proxy client(kVeloApi);
    client.On<void()>("resume", [&] { resumed = true; });
    holder.CallStatic("setVeloClient", client.object());
    ASSERT_FALSE(veloClient.IsNull());
    EXPECT_EQ(veloClient.className(), kVeloApi);
    // Calls the proxy as the Java side would, and so reaches the C++ handler registered with On.
    veloClient.Call("resume");
    EXPECT_TRUE(resumed);
    // Lets go of the Java side's reference while the proxy and the flag its handler writes to
    // still exist.
    veloClient = Object();
}

TEST_F(JavaCalls, EveryReferenceIsReleasedWhenItsLastHolderGoes) {
    {
        auto recorder = std::make_shared<RecordingObject>();
        backend->DefineClass(kBridgeHolder, recorder);
        Class holder(kBridgeHolder);
        Object host = backend->NewObject(kAndroidHost, MethodTable());
        Object copy = host;
        auto proxy = std::make_unique<Proxy>(kVeloApi);
        holder.CallStatic("setVeloClient", proxy->object());
        // The Proxy is gone, but the recorder stored the call's arguments and so still holds the
        // proxy's object.
        proxy.reset();
        EXPECT_EQ(backend->LiveObjectCount(), 2u);  // the host, and the proxy the "Java" side keeps
        // One reference each for the holder class, the host and the proxy; copy shares the host's
        // reference and adds none.
        EXPECT_EQ(backend->LiveReferenceCount(), 3u);
        // Dropping the recorded calls frees the stored argument, so the count goes from 2 to 1 and
        // only the host is left.
        recorder->Clear();
        EXPECT_EQ(backend->LiveObjectCount(), 1u);
    }
    EXPECT_EQ(backend->LiveObjectCount(), 0u);
    // The class is still defined at this point, but a definition is not a reference and does not
    // count.
    EXPECT_EQ(backend->LiveReferenceCount(), 0u);

    // A removed class drops what its statics held.
    Object kept = backend->NewObject("com.a.Kept", MethodTable());
    backend->DefineClass(kBridgeHolder,
                         MethodTable().Add<Object()>("get", [kept] { return kept; }));
    Class holder(kBridgeHolder);
    kept = Object();
    // The handler's captured copy alone keeps the object alive after kept was cleared.
    EXPECT_EQ(backend->LiveObjectCount(), 1u);
    // Removing the class destroys the handler, whose copy then calls Release on this same backend.
    // That works only because RemoveClass lets the dispatcher go after unlocking.
    EXPECT_TRUE(backend->RemoveClass(kBridgeHolder));
    EXPECT_EQ(backend->LiveObjectCount(), 0u);
    // The holder's class reference is still valid, so the call gets as far as the lookup by name
    // and fails there.
    EXPECT_EQ(JavaErrorOf([&] { holder.CallStatic<Object>("get"); }).className,
              "java.lang.NoClassDefFoundError");
}

TEST_F(JavaCalls, ReferencesOfADroppedBackendAreDead) {
    auto other = std::make_shared<InProcessBackend>();
    Object obj = other->NewObject("com.a.B", MethodTable().Add<void()>("f", [] {}));
    // An Object does not keep its backend alive, so this destroys it, and the later call has to
    // report that instead of reaching freed memory.
    other.reset();
    EXPECT_EQ(JavaErrorOf([&] { obj.Call("f"); }).className, "java.lang.IllegalStateException");
}

// Runs without the fixture, so Current() starts out as whatever the bridge supplies by default.
TEST(JavaBackend, InProcessIsTheDefaultAndAScopeRestoresThePrevious) {
    auto before = Backend::Current();
    EXPECT_EQ(before->name(), "in-process");
    {
        auto mine = std::make_shared<InProcessBackend>();
        ScopedBackend scope(mine);
        EXPECT_EQ(Backend::Current(), mine);
        // A new backend has no classes, so the lookup fails for a name that other tests define in
        // theirs.
        EXPECT_EQ(JavaErrorOf([] { static_cast<void>(Class(Testing::kBridgeHolder)); }).className,
                  "java.lang.ClassNotFoundException");
    }
    // The scope ended with the inner block, so the backend seen at the start must be current
    // again.
    EXPECT_EQ(Backend::Current(), before);
}

}  // namespace
}  // namespace Java
