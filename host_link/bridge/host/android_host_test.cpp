/*
 * Checks how host operations become Java calls and how Java answers, nulls and exceptions come
 * back, with recording objects standing in for the Java side. The HostBridge fixture registers a
 * holder that hands out the bridge object; a test then scripts answers or failures on that object,
 * makes a host, calls it and inspects the recorded calls or the captured log. The holder has to be
 * registered before a host is constructed, since construction fetches the bridge object. Tests
 * that use ProxyHost cover its forwarding as well. The last test builds its own backends to cover
 * hosts that get no bridge object.
 */
#include "host_link/bridge/host/android_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host_link/bridge/host/proxy_host.h"
#include "platform/engine/log.h"
#include "platform/java/recording_object.h"
#include "platform/java/test_support.h"
#include "platform/json/guid.h"
#include "platform/json/json_error.h"

namespace Mirelo::Bridge::Host {
namespace {

using Java::Value;

// The host's bridge object is a recording fake, handed out by the static
// getAndroidHost() of the host's BridgeHolder class.
struct HostBridge : Java::Testing::BackendFixture {
    // Kept as a member so that a test can still change answers or read calls after the host has
    // been made.
    std::shared_ptr<Java::RecordingObject> bridge = std::make_shared<Java::RecordingObject>();
    // Separate from bridge, so fetching the bridge object does not count among the operations
    // recorded there.
    std::shared_ptr<Java::RecordingObject> holder = std::make_shared<Java::RecordingObject>();

    // Runs before the test body, and so before any host looks for its bridge object. The class
    // name given to NewObject is the one later seen as the owner of the recorded calls.
    HostBridge() {
        holder->Answer("getAndroidHost", backend->NewObject(Java::Testing::kAndroidHost, bridge));
        backend->DefineClass(Java::Testing::kBridgeHolder, holder);
    }

    // The only call the bridge object saw.
    Java::RecordedCall OnlyCall() {
        auto calls = bridge->Calls();
        EXPECT_EQ(calls.size(), 1u);
        // ASSERT_EQ cannot be used in a function that returns a value, so the test goes on after a
        // wrong count. The default call avoids front() on an empty vector and lets the caller's
        // comparisons fail normally.
        return calls.empty() ? Java::RecordedCall{} : calls.front();
    }
};

// One table row: call performs the operation through the interface, operation labels it in failure
// output, and the other fields are what the bridge object must have recorded.
struct HostCall {
    const char* operation;
    std::function<void(IHost&)> call;
    const char* method;
    // A JNI descriptor with the parameter types in parentheses and the return type after them:
    // (JZZ)Ljava/lang/String; takes a long and two booleans and returns a String.
    const char* signature;
    std::vector<Value> args;
};

// The JNI descriptor of a String, including the semicolon that ends a class name.
constexpr const char* S = "Ljava/lang/String;";

// Joins the pieces of a signature: Sig({"(", S, ")", S}) gives
// (Ljava/lang/String;)Ljava/lang/String;.
std::string Sig(std::initializer_list<const char*> parts) {
    std::string text;
    for (const char* p : parts)
        text += p;
    return text;
}

// Drives every operation from one table. Nothing ties the table to IHost, so a new operation goes
// unchecked until it gets a row.
TEST_F(HostBridge, EveryOperationIsOneJavaCallWithItsExactTypesAndTexts) {
    // Operations that decode a result need an answer they can read, or they would throw before the
    // recorded call is compared. For the task lists, [] is the shortest such answer.
    bridge->Answer("getUserId", int64_t{1})
        .Answer("getSystemFonts", std::vector<std::string>{})
        .Answer("getText", "text")
        .Answer("getCompletedTasks", "[]")
        .Answer("getAllCompletedTasks", "[]")
        .Answer("getCompletedTasksInRange", "[]")
        .Answer("getLocalizedDateString", "1 May");

    // Given in upper case but expected in lower case below, which fixes the form in which an id is
    // sent.
    const Json::Guid guid = Json::Guid::Parse("0F8FAD5B-D9CB-469F-A165-70867728950E");
    // The keys are not in alphabetical order and the expected text repeats them as they stand, so
    // the payload has to keep its insertion order.
    const Json::Value networkPayload = Json::Value::parse(
        R"({"method":"PUT","uri":"/islands/3/open_chest_with_key","body":null,"name":"OpenChestEndpoint"})");

    // The value 5'000'000'000 does not fit in 32 bits, so narrowing a timestamp on the way would
    // change the recorded argument. GetCompletedTasksInRange differs: its signature takes two
    // ints.
    const std::vector<HostCall> cases = {
        {"ClientDidReady", [](IHost& h) { h.ClientDidReady(); }, "onReady", "()V", {}},
        {"GetUserId", [](IHost& h) { h.GetUserId(); }, "getUserId", "()J", {}},
        {"GetSystemFonts",
         [](IHost& h) { h.GetSystemFonts(); },
         "getSystemFonts",
         "()[Ljava/lang/String;",
         {}},
        {"GetLocalizedString",
         [](IHost& h) { h.GetLocalizedString("shortcut_today"); },
         "getText",
         "(Ljava/lang/String;)Ljava/lang/String;",
         {Value("shortcut_today")}},
        {"GetLocalizedStringWithArguments",
         [](IHost& h) {
             // Text and number are mixed to show that each keeps its JSON type: the array goes out
             // as ["a",1].
             h.GetLocalizedStringWithArguments("days_left", {"a", 1});
         },
         "getText",
         "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
         {Value("days_left"), Value(R"(["a",1])")}},
        {"GetCompletedTasks",
         [](IHost& h) { h.GetCompletedTasks(5'000'000'000); },
         "getCompletedTasks",
         "(J)Ljava/lang/String;",
         {Value(int64_t{5'000'000'000})}},
        {"GetAllCompletedTasks",
         [](IHost& h) { h.GetAllCompletedTasks(); },
         "getAllCompletedTasks",
         "()Ljava/lang/String;",
         {}},
        {"GetCompletedTasksInRange",
         [](IHost& h) { h.GetCompletedTasksInRange(100, 200); },
         "getCompletedTasksInRange",
         "(II)Ljava/lang/String;",
         {Value(int32_t{100}), Value(int32_t{200})}},
        {"SceneWillLoad",
         [](IHost& h) { h.SceneWillLoad(1); },
         "onSceneWillLoad",
         "(I)V",
         {Value(int32_t{1})}},
        {"SceneDidLoad",
         [](IHost& h) { h.SceneDidLoad(2); },
         "onSceneLoaded",
         "(I)V",
         {Value(int32_t{2})}},
        {"EnterTask",
         [](IHost& h) { h.EnterTask(7); },
         "onTaskClicked",
         "(I)V",
         {Value(int32_t{7})}},
        {"CompleteTask",
         [](IHost& h) { h.CompleteTask(8); },
         "onTaskCompleted",
         "(I)V",
         {Value(int32_t{8})}},
        {"ShowToast",
         [](IHost& h) { h.ShowToast("saved"); },
         "showToast",
         "(Ljava/lang/String;)V",
         {Value("saved")}},
        {"MenuButtonDidClick",
         [](IHost& h) { h.MenuButtonDidClick(); },
         "onMenuButtonClicked",
         "()V",
         {}},
        {"Log",
         [](IHost& h) { h.Log(Engine::LogType::Warning, "low water", "at Frame"); },
         "log",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         {Value("Warning"), Value("low water"), Value("at Frame")}},
        {"SetBottomPanelVisibility",
         [](IHost& h) { h.SetBottomPanelVisibility(true); },
         "setBottomPanelVisibility",
         "(Z)V",
         {Value(true)}},
        {"SetLoadingViewEnable",
         [](IHost& h) { h.SetLoadingViewEnable(false); },
         "setLoadingViewEnable",
         "(Z)V",
         {Value(false)}},
        {"SetTouchEventEnable",
         [](IHost& h) { h.SetTouchEventEnable(true); },
         "setTouchEventEnable",
         "(Z)V",
         {Value(true)}},
        {"StartDailyReview", [](IHost& h) { h.StartDailyReview(); }, "startDailyReview", "()V", {}},
        {"StartCapturingIdea",
         [](IHost& h) { h.StartCapturingIdea(); },
         "startCapturingIdea",
         "()V",
         {}},
        {"CompleteTutorial",
         [](IHost& h) { h.CompleteTutorial("Tutorial_1"); },
         "completeTutorial",
         "(Ljava/lang/String;)V",
         {Value("Tutorial_1")}},
        {"StartDailyReviewTutorial",
         [](IHost& h) { h.StartDailyReviewTutorial(); },
         "startDailyReviewTutorial",
         "()V",
         {}},
        {"ScheduleNotification",
         [](IHost& h) {
             // The empty braces leave the deep link unset, which must be written as an explicit
             // null rather than left out.
             h.ScheduleNotification({"chest_openable", "Chest", "Open it", 1714550400, {}});
         },
         "scheduleNotification",
         "(Ljava/lang/String;)V",
         {Value(R"({"id":"chest_openable","title":"Chest","message":"Open it",)"
                R"("notifyTime":1714550400,"deepLink":null})")}},
        {"LogAnalyticsEvent without parameters",
         [](IHost& h) { h.LogAnalyticsEvent("chest_open", {}); },
         "logAnalyticsEvent",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         {Value("chest_open"), Value("{}")}},
        {"LogAnalyticsEvent",
         [](IHost& h) {
             // A std::map iterates in key order, so island_id comes before type whatever order the
             // caller wrote.
             h.LogAnalyticsEvent("reward_get", {{"island_id", 3}, {"type", "gem"}});
         },
         "logAnalyticsEvent",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         {Value("reward_get"), Value(R"({"island_id":3,"type":"gem"})")}},
        {"SetUserProperty",
         [](IHost& h) { h.SetUserProperty("island_count", "2"); },
         "setUserProperty",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         {Value("island_count"), Value("2")}},
        {"GetLocalizedDateString",
         [](IHost& h) { h.GetLocalizedDateString(5'000'000'000, true, false); },
         "getLocalizedDateString",
         "(JZZ)Ljava/lang/String;",
         {Value(int64_t{5'000'000'000}), Value(true), Value(false)}},
        {"ShareImage",
         [](IHost& h) { h.ShareImage("/cache/share.jpg", "Look!"); },
         "shareImage",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         {Value("/cache/share.jpg"), Value("Look!")}},
        {"ScoreApp", [](IHost& h) { h.ScoreApp(); }, "scoreApp", "()V", {}},
        {"ShowOutfitInfo",
         [](IHost& h) { h.ShowOutfitInfo(4); },
         "showOutfitInfo",
         "(I)V",
         {Value(int32_t{4})}},
        {"SendRequest",
         [&](IHost& h) { h.SendRequest(guid, Utility::AsyncRequest("NETWORK", networkPayload)); },
         "sendRequest",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         {Value("0f8fad5b-d9cb-469f-a165-70867728950e"), Value("NETWORK"),
          Value(R"({"method":"PUT","uri":"/islands/3/open_chest_with_key","body":null,)"
                R"("name":"OpenChestEndpoint"})")}},
    };

    // One host serves all rows, which gives the fetch count after the loop its meaning: a host
    // that looked up the bridge object per call would exceed one.
    ProxyHost host;
    for (const HostCall& c : cases) {
        SCOPED_TRACE(c.operation);
        // Drops the previous row's call so that OnlyCall() sees just this one. The answers
        // scripted before the loop are set only once and must outlast this.
        bridge->Clear();
        c.call(host);
        const Java::RecordedCall call = OnlyCall();
        EXPECT_FALSE(call.isStatic);
        EXPECT_EQ(call.owner, Java::Testing::kAndroidHost);
        EXPECT_EQ(call.method, c.method);
        // Compared as text because Java overloads share a name: getText appears with one String
        // parameter and with two.
        EXPECT_EQ(call.signature, c.signature);
        EXPECT_EQ(call.args, c.args) << call.ToString();
    }
    // The bridge object is fetched once, when the host is made.
    EXPECT_EQ(holder->Count("getAndroidHost"), 1u);
    EXPECT_TRUE(holder->Calls().front().isStatic);
    EXPECT_EQ(holder->Calls().front().signature, "()Ljava/lang/Object;");
}

// Answers are scripted by signature where one name has two overloads, so each getText variant has
// to reach its own text. The user id lies above the 32-bit range and would come back altered if
// narrowed.
TEST_F(HostBridge, ResultsComeBackUnchanged) {
    bridge->Answer("getUserId", int64_t{5'000'000'001})
        .Answer("getSystemFonts", std::vector<std::string>{"/fonts/a.ttf", "/fonts/b.otf"})
        .Answer("getText", Sig({"(", S, ")", S}), "Today")
        .Answer("getText", Sig({"(", S, S, ")", S}), "2 days left")
        .Answer("getLocalizedDateString", "Wed, 1 May 2024");
    ProxyHost host;
    EXPECT_EQ(host.GetUserId(), 5'000'000'001);
    EXPECT_EQ(host.GetSystemFonts(), (std::vector<std::string>{"/fonts/a.ttf", "/fonts/b.otf"}));
    EXPECT_EQ(host.GetLocalizedString("shortcut_today"), "Today");
    EXPECT_EQ(host.GetLocalizedStringWithArguments("days_left", {2}), "2 days left");
    EXPECT_EQ(host.GetLocalizedDateString(1714550400, true, true), "Wed, 1 May 2024");
}

TEST_F(HostBridge, CompletedTasksAreDecodedByTheGeneralReader) {
    bridge->Answer("getCompletedTasks", "[]")
        .Answer("getAllCompletedTasks",
                R"([{"id":3,"title":"Drink","tagColor":-16776961,"tagTextColor":-1,)"
                R"("tagShadowColor":16711680,"isGreatBall":true,"dueDate":5000000000,)"
                R"("isReminderEnabled":true,"checkListItemCount":2},)"
                R"({"id":4,"title":"Walk","note":"extra key"}])");
    AndroidHost host;
    // An empty array is a valid answer meaning no tasks, not an error.
    EXPECT_TRUE(host.GetCompletedTasks(0).empty());

    const std::vector<Task> tasks = host.GetAllCompletedTasks();
    // Fatal, since the lines below index both elements.
    ASSERT_EQ(tasks.size(), 2u);
    // The colours are signed 32-bit values: -16776961 has the bits 0xFF0000FF and -1 has
    // 0xFFFFFFFF. The due date needs 64 bits.
    EXPECT_EQ(tasks[0], Task(3, "Drink", -16776961, -1, 16711680, true, 5'000'000'000, true, 2));
    // Missing keys keep their defaults, unknown keys are ignored.
    EXPECT_EQ(tasks[1], Task(4, "Walk", 0, 0, 0, false, 0, false, 0));
}

// Runs each of the six bad answers through each of the three task operations, 18 passes in all.
TEST_F(HostBridge, AnUnreadableTaskAnswerIsLoggedAndThrownToTheCaller) {
    // The rows fail at different depths: text that does not parse, JSON that is not an array, an
    // element that is not an object, a member of the wrong type, and no text at all. The row
    // {"id":1} would do as an element but lacks the array around it.
    const std::vector<std::pair<const char*, Value>> answers = {
        {"not JSON", Value("tasks: none")},
        {"an object", Value(R"({"id":1})")},
        {"JSON null", Value("null")},
        {"a number element", Value("[1]")},
        {"a wrong member type", Value(R"([{"id":"three"}])")},
        {"a null String", Value::Null(Java::Type::String)},
    };
    const std::vector<std::pair<const char*, std::function<void(IHost&)>>> operations = {
        {"getCompletedTasks", [](IHost& h) { h.GetCompletedTasks(10); }},
        {"getAllCompletedTasks", [](IHost& h) { h.GetAllCompletedTasks(); }},
        {"getCompletedTasksInRange", [](IHost& h) { h.GetCompletedTasksInRange(1, 2); }},
    };
    // Shared by all passes, so a failed read must also leave the host usable for the next call.
    ProxyHost host;
    for (const auto& [method, call] : operations) {
        for (const auto& [what, answer] : answers) {
            SCOPED_TRACE(std::string(method) + " answering " + what);
            // Replaces the answer left by the previous pass for the same method.
            bridge->Answer(method, answer);
            // Created anew in each pass, so the count of one below refers to this call alone.
            Engine::LogCapture log;
            // A null String also ends as a JsonError here, whereas the text operations turn it
            // into an empty string.
            EXPECT_THROW(call(host), Json::JsonError);
            EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
            // The message must name the Java method, so that the log alone tells which of the
            // three operations failed.
            EXPECT_TRUE(
                log.Contains(Engine::LogType::Error, std::string("[AndroidHost :] ") + method));
        }
    }
}

// Texts and font lists degrade to empty values instead of throwing, unlike the task lists.
TEST_F(HostBridge, NullTextsAndFontListsFallBackToEmptyWithAWarning) {
    // Scripted without a signature, so the null serves both getText overloads.
    bridge->Answer("getText", Value::Null(Java::Type::String))
        .Answer("getLocalizedDateString", Value::Null(Java::Type::String))
        .Answer("getSystemFonts", Value::Null(Java::Type::StringArray));
    AndroidHost host;
    // Starts after the host is made, so only messages from the operations are counted.
    Engine::LogCapture log;
    EXPECT_EQ(host.GetLocalizedString("k"), "");
    EXPECT_EQ(host.GetLocalizedStringWithArguments("k", {1}), "");
    EXPECT_EQ(host.GetLocalizedDateString(0, false, false), "");
    EXPECT_TRUE(host.GetSystemFonts().empty());
    // One warning for each of the four calls above; the two getText variants warn separately.
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 4u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "getSystemFonts answered null"));
}

// A Java exception arrives as a C++ one that carries the Java class name and message. getUserId
// shows that an operation with a result throws too, rather than returning a default.
TEST_F(HostBridge, AJavaExceptionReachesTheCallerAndTheNextCallGoesOutAsUsual) {
    bridge->Fail("onSceneWillLoad", "java.lang.IllegalStateException", "no view yet");
    bridge->Fail("getUserId", "java.lang.SecurityException", "signed out");
    ProxyHost host;

    Java::JavaError error = Java::Testing::JavaErrorOf([&] { host.SceneWillLoad(1); });
    EXPECT_EQ(error.className, "java.lang.IllegalStateException");
    EXPECT_EQ(error.message, "no view yet");
    error = Java::Testing::JavaErrorOf([&] { host.GetUserId(); });
    EXPECT_EQ(error.className, "java.lang.SecurityException");

    // A different operation on the same host must still get through after two failures.
    host.SceneDidLoad(1);
    ASSERT_EQ(bridge->Count("onSceneLoaded"), 1u);
    // The failed call was recorded once, so it reached the bridge object and was not retried.
    EXPECT_EQ(bridge->Count("onSceneWillLoad"), 1u);
}

// A plain TEST, because the HostBridge fixture would register the very holder whose absence is
// tested.
TEST(HostWithoutBridge, AMissingBridgeObjectIsLoggedAndEveryCallThrows) {
    struct Setup {
        const char* what;
        std::function<void(Java::InProcessBackend&)> define;
        const char* logged;
    };
    // Two ways to end up without a bridge object: the holder class cannot be found, or it is found
    // and answers null. Each has its own log text, so the cause can be told apart.
    const std::vector<Setup> setups = {
        {"no BridgeHolder class", [](Java::InProcessBackend&) {},
         "[AndroidHost :] the host's bridge object could not be fetched"},
        {"getAndroidHost answers null",
         [](Java::InProcessBackend& backend) {
             auto holder = std::make_shared<Java::RecordingObject>();
             holder->Answer("getAndroidHost", Value::Null());
             backend.DefineClass(Java::Testing::kBridgeHolder, holder);
         },
         "getAndroidHost() answered null"},
    };
    for (const Setup& setup : setups) {
        SCOPED_TRACE(setup.what);
        // A new backend per setup keeps a class defined for one case out of the next.
        auto backend = std::make_shared<Java::InProcessBackend>();
        // Declared before the host so that it is still active while the host is constructed, used
        // and destroyed.
        Java::ScopedBackend active(backend);
        setup.define(*backend);

        // Must exist before the host, because the error is logged during construction.
        Engine::LogCapture log;
        ProxyHost host;
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, setup.logged));
        // Construction itself does not throw; the missing object shows up at the first operation,
        // as a Java NullPointerException.
        EXPECT_EQ(Java::Testing::JavaErrorOf([&] { host.ClientDidReady(); }).className,
                  "java.lang.NullPointerException");
        // A task operation reports the missing object as a Java failure, not as the JsonError it
        // uses for unreadable answers.
        EXPECT_THROW(host.GetCompletedTasks(0), Java::JavaException);
    }
}

}  // namespace
}  // namespace Mirelo::Bridge::Host
