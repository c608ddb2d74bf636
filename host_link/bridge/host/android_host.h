// The host calls as Java calls: each IHost operation is one synchronous call
// by method name on the host's bridge object, which the Java class
// com.tavrinex.orvalapp.feature.game.velo.bridge.BridgeHolder hands out from
// its static getAndroidHost(). Nothing is cached or retried, and no lock is
// taken: the Java method runs on the calling thread.
//
// What reaches the caller:
// - a Java exception of the host (or a missing bridge object) as the
//   Java::JavaException the bridge raises;
// - a completed-task answer that is not a JSON array of tasks (or null) as
//   the JSON reader's Json::JsonError, after an error line in the log, so
//   the caller's own fallback runs;
// - a null text as "" and a null String[] as no fonts, with a warning.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host_link/bridge/host/i_host.h"
#include "platform/java/java_class.h"
#include "platform/java/object.h"

namespace Mirelo::Bridge::Host {

class AndroidHost : public IHost {
  public:
    static constexpr std::string_view kBridgeHolderClass =
        "com.tavrinex.orvalapp.feature.game.velo.bridge.BridgeHolder";

    // Fetches the bridge object once, through the active Java backend. A
    // failure is logged and leaves the object null, so every operation then
    // fails with java.lang.NullPointerException instead of start-up failing.
    AndroidHost();

    // The host's bridge object; never replaced.
    const Java::Object& android() const { return _android; }

    void SendRequest(const Json::Guid& guid, const Utility::AsyncRequest& request) override;

    void ClientDidReady() override;
    int64_t GetUserId() override;
    std::vector<std::string> GetSystemFonts() override;
    std::string GetLocalizedString(const std::string& key) override;
    std::string GetLocalizedStringWithArguments(const std::string& key,
                                                const std::vector<Json::Value>& args) override;
    std::vector<Task> GetCompletedTasks(int64_t since) override;
    std::vector<Task> GetAllCompletedTasks() override;
    std::vector<Task> GetCompletedTasksInRange(int32_t from, int32_t to) override;
    void SceneWillLoad(int32_t scene) override;
    void SceneDidLoad(int32_t scene) override;
    void EnterTask(int32_t taskId) override;
    void CompleteTask(int32_t taskId) override;
    void ShowToast(const std::string& text) override;
    void MenuButtonDidClick() override;
    void Log(Engine::LogType type, const std::string& condition,
             const std::string& stackTrace) override;
    void SetBottomPanelVisibility(bool visible) override;
    void SetLoadingViewEnable(bool enable) override;
    void SetTouchEventEnable(bool enable) override;
    void StartDailyReview() override;
    void StartCapturingIdea() override;
    void CompleteTutorial(const std::string& name) override;
    void StartDailyReviewTutorial() override;
    void ScheduleNotification(const Notification& notification) override;
    void LogAnalyticsEvent(const std::string& name,
                           const std::map<std::string, Json::Value>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    std::string GetLocalizedDateString(int64_t timestampInSeconds, bool showYear,
                                       bool showDayOfWeek) override;
    void ShareImage(const std::string& uri, const std::string& content) override;
    void ScoreApp() override;
    void ShowOutfitInfo(int32_t infoId) override;

  private:
    std::string TextResult(std::string_view method, const std::optional<std::string>& text) const;

    Java::Class _androidBridgeJC;
    Java::Object _android;
};

}  // namespace Mirelo::Bridge::Host
