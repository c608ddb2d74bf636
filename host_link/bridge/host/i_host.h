// Everything the game module asks of the native host, one synchronous call
// each, in the host's slot order. Scene numbers are those of MireloScene
// (Home 0, Island 1, History 2); times are Unix seconds. Failures of the
// host reach the caller as exceptions on the caller's thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host_link/model/notification.h"
#include "host_link/model/task.h"
#include "host_link/utility/i_async_request_sender.h"
#include "platform/engine/log.h"
#include "platform/json/record.h"

namespace Mirelo::Bridge::Host {

class IHost : public Utility::IAsyncRequestSender {
  public:
    virtual void ClientDidReady() = 0;
    virtual int64_t GetUserId() = 0;
    // Paths of the device's font files.
    virtual std::vector<std::string> GetSystemFonts() = 0;
    virtual std::string GetLocalizedString(const std::string& key) = 0;
    // The arguments go to the host as one JSON array, in order.
    virtual std::string GetLocalizedStringWithArguments(const std::string& key,
                                                        const std::vector<Json::Value>& args) = 0;
    virtual std::vector<Task> GetCompletedTasks(int64_t since) = 0;
    virtual std::vector<Task> GetAllCompletedTasks() = 0;
    virtual std::vector<Task> GetCompletedTasksInRange(int32_t from, int32_t to) = 0;
    virtual void SceneWillLoad(int32_t scene) = 0;
    virtual void SceneDidLoad(int32_t scene) = 0;
    virtual void EnterTask(int32_t taskId) = 0;
    virtual void CompleteTask(int32_t taskId) = 0;
    virtual void ShowToast(const std::string& text) = 0;
    virtual void MenuButtonDidClick() = 0;
    // One engine log message; the type goes out by its name ("Warning").
    virtual void Log(Engine::LogType type, const std::string& condition,
                     const std::string& stackTrace) = 0;
    virtual void SetBottomPanelVisibility(bool visible) = 0;
    virtual void SetLoadingViewEnable(bool enable) = 0;
    virtual void SetTouchEventEnable(bool enable) = 0;
    virtual void StartDailyReview() = 0;
    virtual void StartCapturingIdea() = 0;
    virtual void CompleteTutorial(const std::string& name) = 0;
    virtual void StartDailyReviewTutorial() = 0;
    virtual void ScheduleNotification(const Notification& notification) = 0;
    // The parameters go out as one JSON object; none gives {}.
    virtual void LogAnalyticsEvent(const std::string& name,
                                   const std::map<std::string, Json::Value>& parameters) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual std::string GetLocalizedDateString(int64_t timestampInSeconds, bool showYear,
                                               bool showDayOfWeek) = 0;
    virtual void ShareImage(const std::string& uri, const std::string& content) = 0;
    virtual void ScoreApp() = 0;
    virtual void ShowOutfitInfo(int32_t infoId) = 0;
};

}  // namespace Mirelo::Bridge::Host
