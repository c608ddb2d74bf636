/*
 * Checks calls by name against Java objects that record what reaches them: the signatures, the
 * path of static calls, refused types and failures. The fixture's object answers with its first
 * argument, so one call tests a type in both directions, out as an argument and back as a result.
 * Signatures turns the recorded calls into text, which the tests compare as a list in call order.
 */
#include "host_link/generic/android_callable_object.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/java/java_exception.h"
#include "platform/java/recording_object.h"
#include "platform/java/test_support.h"

namespace Mirelo::Generic {
namespace {

using Java::RecordedCall;
using Java::RecordingObject;
using Java::Testing::JavaErrorOf;

constexpr const char* kClass = "com.tavrinex.orvalapp.Echo";

// The members are built in the order written: callable wraps echo, and calls refers to callable,
// so this order must stay.
struct AndroidCalls : Java::Testing::BackendFixture {
    // Every method answers its first argument.
    std::shared_ptr<RecordingObject> echo = [] {
        auto r = std::make_shared<RecordingObject>();
        r->Respond([](const RecordedCall& c) -> std::optional<Java::Value> {
            // Without an argument there is nothing to echo, and this responder gives no answer of
            // its own.
            if (c.args.empty()) return std::nullopt;
            return c.args[0];
        });
        return r;
    }();
    AndroidCallableObject callable{backend->NewObject(kClass, echo)};
    // Used through the interface, as callers hold it.
    ICallable& calls = callable;

    // One text for each call: method and signature together, with "static " in front of a static
    // one, as in "static getUserId()J".
    std::vector<std::string> Signatures(const RecordingObject& r) const {
        std::vector<std::string> out;
        for (const auto& c : r.Calls())
            out.push_back(std::string(c.isStatic ? "static " : "") + c.method + c.signature);
        return out;
    }
};

TEST_F(AndroidCalls, InstanceCallsCarryEachKindAndWriteTheJavaSignature) {
    Java::Object other = backend->NewObject("com.a.Other", Java::MethodTable());

    EXPECT_EQ(calls.Call<bool>("z", {true}), true);
    EXPECT_EQ(calls.Call<int8_t>("b", {int8_t{-7}}), -7);
    EXPECT_EQ(calls.Call<char16_t>("c", {char16_t{0x4e2d}}), char16_t{0x4e2d});
    EXPECT_EQ(calls.Call<int16_t>("s", {int16_t{-300}}), -300);
    // 70000 does not fit in 16 bits, so a call that went through a short would change it.
    EXPECT_EQ(calls.Call<int32_t>("i", {int32_t{70000}}), 70000);
    // The low 32 bits of this number are all zero, so cutting it to an int would give 0.
    EXPECT_EQ(calls.Call<int64_t>("j", {int64_t{1} << 40}), int64_t{1} << 40);
    // 1.25 and 2.5 are exact in binary, so comparing with == is sound.
    EXPECT_EQ(calls.Call<float>("f", {1.25f}), 1.25f);
    EXPECT_EQ(calls.Call<double>("d", {2.5}), 2.5);
    EXPECT_EQ(calls.Call<std::string>("str", {"literal"}), "literal");
    // An empty optional is sent as a null, but its signature still says String.
    EXPECT_EQ(calls.Call<std::optional<std::string>>("opt", {std::optional<std::string>()}),
              std::nullopt);
    EXPECT_EQ(calls.Call<std::vector<std::string>>("arr", {std::vector<std::string>{"a", "b"}}),
              (std::vector<std::string>{"a", "b"}));
    // As an argument the object is written with its own class, com.a.Other, while the result is
    // asked for as plain java.lang.Object.
    EXPECT_TRUE(calls.Call<Java::Object>("obj", {other}).IsSameObject(other));
    // An empty any has no type to write, so its signature falls back to java.lang.Object.
    EXPECT_TRUE(calls.Call<Java::Object>("nul", {std::any()}).IsNull());
    calls.Call("v", {int32_t{1}, std::string("two")});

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
                                     "opt(Ljava/lang/String;)Ljava/lang/String;",
                                     "arr([Ljava/lang/String;)[Ljava/lang/String;",
                                     "obj(Lcom/a/Other;)Ljava/lang/Object;",
                                     "nul(Ljava/lang/Object;)Ljava/lang/Object;",
                                     "v(ILjava/lang/String;)V",
                                 }));
}

TEST_F(AndroidCalls, StaticCallsGoToTheObjectsClass) {
    // A second recorder stands for the class itself, apart from the instance, so the test can tell
    // which of the two a call reached.
    auto statics = std::make_shared<RecordingObject>();
    statics->Answer("getUserId", int64_t{42});
    backend->DefineClass(kClass, statics);

    EXPECT_EQ(calls.StaticCall<int64_t>("getUserId", {}), 42);
    calls.StaticCall("onReady", {std::string("x")});

    EXPECT_EQ(Signatures(*statics), (std::vector<std::string>{
                                        "static getUserId()J",
                                        "static onReady(Ljava/lang/String;)V",
                                    }));
    EXPECT_EQ(statics->Calls()[0].owner, kClass);
    // The instance must have seen neither call.
    EXPECT_TRUE(echo->Calls().empty());
}

TEST_F(AndroidCalls, UnsupportedTypesAreRefusedBeforeAnythingIsSent) {
    try {
        // The argument is what gets refused here; the call asks for no result.
        calls.Call("set", {uint32_t{1}});
        ADD_FAILURE() << "sent";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unsupported type uint32_t");
    }
    try {
        // With no arguments, only the result type can be the cause.
        calls.Call<uint64_t>("get", {});
        ADD_FAILURE() << "sent";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unsupported type uint64_t");
    }
    // Both refusals came before the call, so the recorder is still empty.
    EXPECT_TRUE(echo->Calls().empty());
}

TEST_F(AndroidCalls, JavaFailuresReachTheCaller) {
    // A recorder of its own, set to fail on this one method.
    auto failing = std::make_shared<RecordingObject>();
    failing->Fail("getText", "java.lang.IllegalStateException", "no text");
    AndroidCallableObject host{backend->NewObject(kClass, failing)};
    Java::JavaError error = JavaErrorOf([&] { host.Call<std::string>("getText", {"key"}); });
    EXPECT_EQ(error.className, "java.lang.IllegalStateException");
    EXPECT_EQ(error.message, "no text");

    // A class without statics: the lookup fails on the Java side.
    error = JavaErrorOf([&] { calls.StaticCall("onReady", {}); });
    EXPECT_EQ(error.className, "java.lang.ClassNotFoundException");

    AndroidCallableObject none{Java::Object()};
    // The instance call fails in the Java object's own Invoke, the static one below in the null
    // check made before it. The caller sees the same Java class name for both.
    error = JavaErrorOf([&] { none.Call("onReady", {}); });
    EXPECT_EQ(error.className, "java.lang.NullPointerException");
    error = JavaErrorOf([&] { none.StaticCall<int32_t>("count", {}); });
    EXPECT_EQ(error.className, "java.lang.NullPointerException");
}

TEST_F(AndroidCalls, AResultOfAnotherTypeThanAskedIsAJavaError) {
    // 42 would fit in an int, but the answer is a Java long and the call asks for an int: the
    // value is not narrowed, whatever its size.
    echo->Answer("getUserId", int64_t{42});
    Java::JavaError error = JavaErrorOf([&] { calls.Call<int32_t>("getUserId", {}); });
    EXPECT_EQ(error.className, "java.lang.ClassCastException");
}

}  // namespace
}  // namespace Mirelo::Generic
