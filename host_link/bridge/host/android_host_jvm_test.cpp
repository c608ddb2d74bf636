// The module's calls of the app's host object inside a real JVM: every host
// operation must find its Java method by the exact JNI signature the app
// declares, and the answers must decode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_link/bridge/host/android_host.h"
#include "host_link/utility/async_request.h"
#include "platform/java/java_class.h"
#include "platform/java/jni_backend.h"

namespace Mirelo::Bridge::Host {
namespace {

// The JVM starts on the first call and stays in a function-local static, because a process can
// hold only one JVM. Tests in this file therefore share it, together with whatever state its Java
// classes keep.
std::shared_ptr<Java::JniBackend> Jvm() {
    // The class path must lead to the compiled Java classes, AndroidHost among them. -Xrs makes
    // the JVM leave signals such as SIGINT and SIGTERM to the test process.
    static std::shared_ptr<Java::JniBackend> backend =
        Java::JniBackend::Create({std::string("-Djava.class.path=") + MIRELO_JAVA_CLASSES, "-Xrs"});
    return backend;
}

// The fixture relies on this call to empty the Java-side record as well as return it; otherwise
// calls from an earlier test would appear in the next comparison.
std::vector<std::string> TakeCalls() {
    return Java::Class("com.tavrinex.orvalapp.feature.game.velo.bridge.AndroidHost")
        .CallStatic<std::vector<std::string>>("takeCalls");
}

class AndroidHostJvmTest : public ::testing::Test {
  protected:
    // The discarded TakeCalls() gives each test an empty record. It runs in the body because it
    // needs the backend that the member active has just switched on.
    AndroidHostJvmTest() : backend(Jvm()), active(backend) { TakeCalls(); }

    // Must stay declared before active, whose initializer reads it.
    std::shared_ptr<Java::JniBackend> backend;
    Java::ScopedBackend active;
};

TEST_F(AndroidHostJvmTest, EveryOperationReachesItsJavaMethodAndItsAnswerDecodes) {
    AndroidHost host;
    // Fatal, because without the bridge object the calls below would throw.
    ASSERT_FALSE(host.android().IsNull());

    host.ClientDidReady();
    // 2^53 + 1 is the first whole number a double cannot hold; a detour through double would give
    // ...992.
    EXPECT_EQ(host.GetUserId(), 9007199254740993);
    EXPECT_EQ(host.GetSystemFonts(), (std::vector<std::string>{"/fonts/a.ttf", "/fonts/b.ttf"}));
    EXPECT_EQ(host.GetLocalizedString("common_btn_ok"), "text of common_btn_ok");
    EXPECT_EQ(host.GetLocalizedStringWithArguments("chest_key_progress", {"3"}),
              R"(chest_key_progress["3"])");
    const auto completed = host.GetCompletedTasks(1714550400);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].id, 8);
    EXPECT_TRUE(completed[0].isGreatBall);
    EXPECT_TRUE(host.GetAllCompletedTasks().empty());
    EXPECT_TRUE(host.GetCompletedTasksInRange(100, 200).empty());
    host.SceneWillLoad(1);
    host.SceneDidLoad(1);
    host.EnterTask(5);
    host.CompleteTask(5);
    // This character takes four bytes in UTF-8 but a surrogate pair in Java, so it shows that text
    // outside the basic plane survives the crossing.
    host.ShowToast("🌊");
    host.MenuButtonDidClick();
    host.Log(Engine::LogType::Warning, "low water", "trace");
    host.SetBottomPanelVisibility(false);
    host.SetLoadingViewEnable(true);
    host.SetTouchEventEnable(false);
    host.StartDailyReview();
    host.StartCapturingIdea();
    host.CompleteTutorial("Tutorial_1");
    host.StartDailyReviewTutorial();
    host.ScheduleNotification(Notification{"chest", "Chest", "Ready", 1714550400, std::nullopt});
    host.LogAnalyticsEvent("open_chest", {{"keys", Json::Value(2)}});
    host.SetUserProperty("island", "1");
    // The timestamp falls on 1 May 2024, so the answer is a fixed text and only its return is
    // checked here.
    EXPECT_EQ(host.GetLocalizedDateString(1714550400, true, false), "26 December");
    host.ShareImage("file:///island.jpg", "my island");
    host.ScoreApp();
    host.ShowOutfitInfo(2);
    // The random id is absent from the expected line, and a request without a payload goes out as
    // {}.
    host.SendRequest(Json::Guid::NewGuid(), Utility::AsyncRequest("DATA_SYNC"));

    // Equality covers order and count, so a missing, repeated or swapped call fails.
    const std::vector<std::string> expected = {
        "onReady",
        "getUserId",
        "getSystemFonts",
        "getText common_btn_ok",
        R"(getText chest_key_progress ["3"])",
        "getCompletedTasks 1714550400",
        "getAllCompletedTasks",
        "getCompletedTasksInRange 100 200",
        "onSceneWillLoad 1",
        "onSceneLoaded 1",
        "onTaskClicked 5",
        "onTaskCompleted 5",
        "showToast 🌊",
        "onMenuButtonClicked",
        "log Warning low water",
        "setBottomPanelVisibility false",
        "setLoadingViewEnable true",
        "setTouchEventEnable false",
        "startDailyReview",
        "startCapturingIdea",
        "completeTutorial Tutorial_1",
        "startDailyReviewTutorial",
        R"(scheduleNotification {"id":"chest","title":"Chest","message":"Ready","notifyTime":1714550400,"deepLink":null})",
        R"(logAnalyticsEvent open_chest {"keys":2})",
        "setUserProperty island 1",
        "getLocalizedDateString 1714550400 true false",
        "shareImage file:///island.jpg my island",
        "scoreApp",
        "showOutfitInfo 2",
        "sendRequest DATA_SYNC {}",
    };
    EXPECT_EQ(TakeCalls(), expected);
}

}  // namespace
}  // namespace Mirelo::Bridge::Host
