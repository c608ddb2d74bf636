// The host object the rest of the module holds: every operation goes
// unchanged to the AndroidHost it creates, and its result comes back
// unchanged.
#pragma once

#include <memory>

#include "host_link/bridge/host/i_host.h"

namespace Mirelo::Bridge::Host {

// Being an IHost itself, it can be used wherever the interface is expected. It cannot be copied,
// because it is the sole owner of the host behind it.
class ProxyHost : public IHost {
  public:
    // Creates the AndroidHost, which fetches the host's bridge object.
    ProxyHost();

    // Gives direct access to the inner host, past the forwarders. The reference is valid only as
    // long as this proxy lives, and a const proxy still hands out a host that can be changed.
    IHost& host() const { return *_host; }

    // Declared in IAsyncRequestSender, the base of IHost, so the proxy can also be passed where
    // only a request sender is needed.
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
    // Set in the constructor and not reassigned by any method, which is why the forwarders use it
    // without a null check. The host is destroyed through this base pointer, so the interface
    // needs a virtual destructor.
    std::unique_ptr<IHost> _host;
};

}  // namespace Mirelo::Bridge::Host
