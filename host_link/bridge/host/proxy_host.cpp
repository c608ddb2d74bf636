/*
 * Passes each host operation on to the single host object made in the constructor, with no
 * conversion, caching, logging or error handling of its own. Each method is one call through
 * _host, so exceptions travel on to the caller and a repeated call reaches the host again. The
 * concrete class is included here and not in the header, which knows the object just as an IHost.
 * An operation added to IHost needs a forwarder here too, or ProxyHost stays abstract and cannot
 * be created.
 */
#include "host_link/bridge/host/proxy_host.h"

#include "host_link/bridge/host/android_host.h"

namespace Mirelo::Bridge::Host {

// The Java backend must be active by now, since the bridge object is looked up during this
// construction. If that fails, the proxy still comes into being and its operations throw later.
ProxyHost::ProxyHost() : _host(std::make_unique<AndroidHost>()) {}

// Has no result: the guid goes along with the request as its identifier.
void ProxyHost::SendRequest(const Json::Guid& guid, const Utility::AsyncRequest& request) {
    _host->SendRequest(guid, request);
}

void ProxyHost::ClientDidReady() {
    _host->ClientDidReady();
}

int64_t ProxyHost::GetUserId() {
    return _host->GetUserId();
}

std::vector<std::string> ProxyHost::GetSystemFonts() {
    return _host->GetSystemFonts();
}

std::string ProxyHost::GetLocalizedString(const std::string& key) {
    return _host->GetLocalizedString(key);
}

std::string ProxyHost::GetLocalizedStringWithArguments(const std::string& key,
                                                       const std::vector<Json::Value>& args) {
    return _host->GetLocalizedStringWithArguments(key, args);
}

std::vector<Task> ProxyHost::GetCompletedTasks(int64_t since) {
    return _host->GetCompletedTasks(since);
}

std::vector<Task> ProxyHost::GetAllCompletedTasks() {
    return _host->GetAllCompletedTasks();
}

// Both bounds are 32-bit, unlike the argument of GetCompletedTasks: 5000000000 can be passed there
// but not here.
std::vector<Task> ProxyHost::GetCompletedTasksInRange(int32_t from, int32_t to) {
    return _host->GetCompletedTasksInRange(from, to);
}

void ProxyHost::SceneWillLoad(int32_t scene) {
    _host->SceneWillLoad(scene);
}

void ProxyHost::SceneDidLoad(int32_t scene) {
    _host->SceneDidLoad(scene);
}

void ProxyHost::EnterTask(int32_t taskId) {
    _host->EnterTask(taskId);
}

void ProxyHost::CompleteTask(int32_t taskId) {
    _host->CompleteTask(taskId);
}

void ProxyHost::ShowToast(const std::string& text) {
    _host->ShowToast(text);
}

void ProxyHost::MenuButtonDidClick() {
    _host->MenuButtonDidClick();
}

void ProxyHost::Log(Engine::LogType type, const std::string& condition,
                    const std::string& stackTrace) {
    _host->Log(type, condition, stackTrace);
}

void ProxyHost::SetBottomPanelVisibility(bool visible) {
    _host->SetBottomPanelVisibility(visible);
}

void ProxyHost::SetLoadingViewEnable(bool enable) {
    _host->SetLoadingViewEnable(enable);
}

void ProxyHost::SetTouchEventEnable(bool enable) {
    _host->SetTouchEventEnable(enable);
}

void ProxyHost::StartDailyReview() {
    _host->StartDailyReview();
}

void ProxyHost::StartCapturingIdea() {
    _host->StartCapturingIdea();
}

void ProxyHost::CompleteTutorial(const std::string& name) {
    _host->CompleteTutorial(name);
}

void ProxyHost::StartDailyReviewTutorial() {
    _host->StartDailyReviewTutorial();
}

void ProxyHost::ScheduleNotification(const Notification& notification) {
    _host->ScheduleNotification(notification);
}

void ProxyHost::LogAnalyticsEvent(const std::string& name,
                                  const std::map<std::string, Json::Value>& parameters) {
    _host->LogAnalyticsEvent(name, parameters);
}

void ProxyHost::SetUserProperty(const std::string& name, const std::string& value) {
    _host->SetUserProperty(name, value);
}

// The two flags have the same type, so swapping them would compile unnoticed; the year comes
// first.
std::string ProxyHost::GetLocalizedDateString(int64_t timestampInSeconds, bool showYear,
                                              bool showDayOfWeek) {
    return _host->GetLocalizedDateString(timestampInSeconds, showYear, showDayOfWeek);
}

void ProxyHost::ShareImage(const std::string& uri, const std::string& content) {
    _host->ShareImage(uri, content);
}

void ProxyHost::ScoreApp() {
    _host->ScoreApp();
}

void ProxyHost::ShowOutfitInfo(int32_t infoId) {
    _host->ShowOutfitInfo(infoId);
}

}  // namespace Mirelo::Bridge::Host
