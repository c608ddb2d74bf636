/*
 * Checks the recording fake through real calls on an object and on a class. The tests cover what
 * is recorded, which source of answers wins, how failures are played, and when recorded arguments
 * let go of their references.
 */
#include "platform/java/recording_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/java/java_class.h"
#include "platform/java/test_support.h"

namespace Java {
namespace {

using Testing::JavaErrorOf;
using Testing::kAndroidHost;

// The recorder must be declared before the host, since members are initialized in order and the
// host is built from it.
struct Recording : Testing::BackendFixture {
    std::shared_ptr<RecordingObject> recorder = std::make_shared<RecordingObject>();
    Object host = backend->NewObject(kAndroidHost, recorder);
};

TEST_F(Recording, RecordsEachCallWithItsSignatureAndArguments) {
    host.Call("log", "Warning", "low \"water\"", "");
    host.Call("onTaskCompleted", 12);
    host.Call("onTaskCompleted", 13);

    const auto calls = recorder->Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].owner, kAndroidHost);
    EXPECT_FALSE(calls[0].isStatic);
    EXPECT_EQ(calls[0].method, "log");
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    EXPECT_EQ(calls[0].ToString(), R"(log("Warning", "low \"water\"", ""))");
    EXPECT_EQ(recorder->Count("onTaskCompleted"), 2u);
    ASSERT_EQ(recorder->CallsTo("onTaskCompleted").size(), 2u);
    // The literal 13 is recorded as a 32-bit integer, and CallsTo keeps the order of the calls, so
    // index 1 is the later one.
    EXPECT_EQ(recorder->CallsTo("onTaskCompleted")[1].args, std::vector<Value>{int32_t{13}});
}

TEST_F(Recording, AnswersByResponderThenSignatureThenName) {
    recorder->Answer("getText", "by name")
        .Answer("getText", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                "by signature")
        .Respond([](const RecordedCall& c) -> std::optional<Value> {
            // Returning nullopt for anything but "live" lets the first two calls below fall
            // through to the table.
            if (c.args.at(0).Get<std::string>() == "live") return Value("by responder");
            return std::nullopt;
        });
    // One string argument gives a signature without an entry of its own, so the bare name answers;
    // the two strings of the next call match the longer key. The third call would also match by
    // name, which shows that the responder comes first.
    EXPECT_EQ(host.Call<std::string>("getText", "k"), "by name");
    EXPECT_EQ(host.Call<std::string>("getText", "k", "[]"), "by signature");
    EXPECT_EQ(host.Call<std::string>("getText", "live"), "by responder");
}

TEST_F(Recording, PlaysJavaExceptionsAndRefusesUnansweredResults) {
    recorder->Fail("getUserId", "java.lang.SecurityException", "signed out");
    JavaError error = JavaErrorOf([&] { host.Call<int64_t>("getUserId"); });
    EXPECT_EQ(error.className, "java.lang.SecurityException");
    EXPECT_EQ(error.message, "signed out");

    error = JavaErrorOf([&] { host.Call<std::string>("getText", "k"); });
    EXPECT_EQ(error.className, "java.lang.UnsupportedOperationException");
    EXPECT_EQ(error.message,
              std::string("no answer for getText(Ljava/lang/String;)Ljava/lang/String; on ") +
                  kAndroidHost);
    // Nothing answers this either, but its result is void, so it succeeds.
    EXPECT_NO_THROW(host.Call("scoreApp"));
    // Failed calls are recorded too.
    EXPECT_EQ(recorder->Calls().size(), 3u);
}

TEST_F(Recording, ServesAsAClassAndClearDropsTheReferencesItRecorded) {
    auto statics = std::make_shared<RecordingObject>();
    statics->Answer("getAndroidHost", host);
    backend->DefineClass(Testing::kBridgeHolder, statics);
    Class holder(Testing::kBridgeHolder);
    EXPECT_TRUE(holder.CallStatic<Object>("getAndroidHost").IsSameObject(host));

    Object arg = backend->NewObject("com.a.Arg", MethodTable());
    holder.CallStatic("setVeloClient", arg);
    // Index 1, because getAndroidHost was call 0.
    EXPECT_TRUE(statics->Calls().at(1).isStatic);
    arg = Object();
    // The host and the argument are alive; the argument survives the reset of the local variable
    // through the recorded call alone. Clear drops that last reference and leaves the host.
    EXPECT_EQ(backend->LiveObjectCount(), 2u);
    statics->Clear();
    EXPECT_EQ(backend->LiveObjectCount(), 1u);
    EXPECT_TRUE(statics->Calls().empty());
}

}  // namespace
}  // namespace Java
