/*
 * Carries out the host operations as calls by name on a single Java object, which the constructor
 * fetches and the other methods use. Plain arguments go across as they are, while structured ones
 * are first written as JSON text. Answers that are text come back as an optional, so a Java null
 * can be recognised, and then take one of two paths. TextResult turns null into an empty string,
 * whereas DecodeTasks treats null or unreadable JSON as an error and throws. The only state is the
 * pair of Java references set at construction.
 */
#include "host_link/bridge/host/android_host.h"

#include <exception>
#include <optional>
#include <string>

#include "platform/java/java_exception.h"
#include "platform/json/json.h"

namespace Mirelo::Bridge::Host {

namespace {

constexpr std::string_view kPrefix = "[AndroidHost :] ";
constexpr std::size_t kShownTextLimit = 200;

std::string Shown(const std::string& text) {
    // The limit counts bytes: a text of 200 is returned whole, one of 201 becomes its first 200
    // plus three dots.
    if (text.size() <= kShownTextLimit) return text;
    return text.substr(0, kShownTextLimit) + "...";
}

// The host's answer as tasks; an unreadable one is logged and the reader's
// error passed on to the caller.
std::vector<Task> DecodeTasks(std::string_view method, const std::optional<std::string>& text) {
    // Null is not read as "no tasks". It throws from the same error family as bad JSON, so one
    // catch of Json::JsonError covers both.
    if (!text) {
        Engine::Log::Error(std::string(kPrefix) + std::string(method) +
                           " answered null instead of a JSON array of tasks");
        throw Json::JsonMappingError("", "null instead of a JSON array of tasks");
    }
    try {
        return Json::FromJson<std::vector<Task>>(*text);
    } catch (const Json::JsonError& error) {
        // The text is logged here because this is the last place that has it; Shown keeps a long
        // task list from flooding the log.
        Engine::Log::Error(std::string(kPrefix) + std::string(method) +
                           " answered a text that is not a JSON array of tasks (" + error.what() +
                           "): " + Shown(*text));
        // A bare throw passes on the original exception object; throwing error by name would cut
        // it down to the JsonError base.
        throw;
    }
}

}  // namespace

AndroidHost::AndroidHost() {
    try {
        // Either of these two calls may raise the JavaException, and in both cases _android keeps
        // its null default.
        _androidBridgeJC = Java::Class(kBridgeHolderClass);
        _android = _androidBridgeJC.CallStatic<Java::Object>("getAndroidHost");
    } catch (const Java::JavaException& error) {
        Engine::Log::Error(std::string(kPrefix) +
                           "the host's bridge object could not be fetched: " + error.what());
        // Leaves before the null test below, which would otherwise log a second error for the same
        // failure.
        return;
    }
    // The call can also succeed and still hand back null, which raises no exception and so needs
    // its own log line.
    if (_android.IsNull())
        Engine::Log::Error(std::string(kPrefix) + std::string(kBridgeHolderClass) +
                           ".getAndroidHost() answered null");
}

std::string AndroidHost::TextResult(std::string_view method,
                                    const std::optional<std::string>& text) const {
    // An empty string from the host passes without a warning, so the log shows which empty results
    // were really null.
    if (text) return *text;
    Engine::Log::Warning(std::string(kPrefix) + std::string(method) +
                         " answered null; an empty text is used");
    return {};
}

void AndroidHost::SendRequest(const Json::Guid& guid, const Utility::AsyncRequest& request) {
    // Nothing is returned here. An answer comes in separately through IClient::ReceiveResponse,
    // with a guid to tell which request it belongs to.
    _android.Call<void>("sendRequest", guid.ToString(), request.name, Json::Dump(request.payload));
}

void AndroidHost::ClientDidReady() {
    // The Java names are plain strings and often differ from the C++ ones, so a mismatch shows up
    // only when the call runs, not when this compiles.
    _android.Call<void>("onReady");
}

int64_t AndroidHost::GetUserId() {
    return _android.Call<int64_t>("getUserId");
}

// Invoke takes the signature written out: no parameters, returning an array of String. It has to
// change together with the Java method.
std::vector<std::string> AndroidHost::GetSystemFonts() {
    // Asked as a plain value so a null array can be told from an empty one.
    const Java::Value fonts = _android.Invoke("getSystemFonts", "()[Ljava/lang/String;", {});
    if (fonts.isNull()) {
        Engine::Log::Warning(std::string(kPrefix) + "getSystemFonts answered null; no fonts");
        return {};
    }
    // Reached only with a real array; an empty one gives an empty list and no warning.
    return fonts.Get<std::vector<std::string>>();
}

std::string AndroidHost::GetLocalizedString(const std::string& key) {
    // The same Java name serves the lookup with arguments below; the two calls differ only in the
    // extra JSON text.
    return TextResult("getText", _android.Call<std::optional<std::string>>("getText", key));
}

std::string AndroidHost::GetLocalizedStringWithArguments(const std::string& key,
                                                         const std::vector<Json::Value>& args) {
    // Starting from an explicit array keeps the text a JSON array even when args is empty. The
    // order is kept, so 3 and "x" are sent as [3,"x"].
    Json::Value array = Json::Value::array();
    for (const Json::Value& arg : args)
        array.push_back(arg);
    return TextResult("getText",
                      _android.Call<std::optional<std::string>>("getText", key, Json::Dump(array)));
}

std::vector<Task> AndroidHost::GetCompletedTasks(int64_t since) {
    // The Java call is evaluated before DecodeTasks is entered, so a Java exception goes straight
    // to the caller without the error line written there.
    return DecodeTasks("getCompletedTasks",
                       _android.Call<std::optional<std::string>>("getCompletedTasks", since));
}

std::vector<Task> AndroidHost::GetAllCompletedTasks() {
    return DecodeTasks("getAllCompletedTasks",
                       _android.Call<std::optional<std::string>>("getAllCompletedTasks"));
}

std::vector<Task> AndroidHost::GetCompletedTasksInRange(int32_t from, int32_t to) {
    // Both bounds go to the host as given. They are 32-bit, unlike the 64-bit since of
    // GetCompletedTasks, so the two kinds of value are not interchangeable.
    return DecodeTasks("getCompletedTasksInRange", _android.Call<std::optional<std::string>>(
                                                       "getCompletedTasksInRange", from, to));
}

void AndroidHost::SceneWillLoad(int32_t scene) {
    _android.Call<void>("onSceneWillLoad", scene);
}

void AndroidHost::SceneDidLoad(int32_t scene) {
    _android.Call<void>("onSceneLoaded", scene);
}

void AndroidHost::EnterTask(int32_t taskId) {
    _android.Call<void>("onTaskClicked", taskId);
}

void AndroidHost::CompleteTask(int32_t taskId) {
    _android.Call<void>("onTaskCompleted", taskId);
}

void AndroidHost::ShowToast(const std::string& text) {
    _android.Call<void>("showToast", text);
}

void AndroidHost::MenuButtonDidClick() {
    _android.Call<void>("onMenuButtonClicked");
}

void AndroidHost::Log(Engine::LogType type, const std::string& condition,
                      const std::string& stackTrace) {
    // The type is sent as its name rather than its number, so the host does not depend on the
    // numeric values of the enum.
    _android.Call<void>("log", std::string(Engine::LogTypeName(type)), condition, stackTrace);
}

void AndroidHost::SetBottomPanelVisibility(bool visible) {
    _android.Call<void>("setBottomPanelVisibility", visible);
}

void AndroidHost::SetLoadingViewEnable(bool enable) {
    _android.Call<void>("setLoadingViewEnable", enable);
}

void AndroidHost::SetTouchEventEnable(bool enable) {
    _android.Call<void>("setTouchEventEnable", enable);
}

void AndroidHost::StartDailyReview() {
    _android.Call<void>("startDailyReview");
}

void AndroidHost::StartCapturingIdea() {
    _android.Call<void>("startCapturingIdea");
}

void AndroidHost::CompleteTutorial(const std::string& name) {
    _android.Call<void>("completeTutorial", name);
}

void AndroidHost::StartDailyReviewTutorial() {
    _android.Call<void>("startDailyReviewTutorial");
}

void AndroidHost::ScheduleNotification(const Notification& notification) {
    // The whole notification crosses as one JSON text, so the Java signature stays the same when a
    // field is added.
    _android.Call<void>("scheduleNotification", Json::ToJson(notification));
}

void AndroidHost::LogAnalyticsEvent(const std::string& name,
                                    const std::map<std::string, Json::Value>& parameters) {
    // The event name stays a separate argument; only the parameters are packed into JSON, where
    // their values may be of mixed types.
    _android.Call<void>("logAnalyticsEvent", name, Json::ToJson(parameters));
}

void AndroidHost::SetUserProperty(const std::string& name, const std::string& value) {
    _android.Call<void>("setUserProperty", name, value);
}

std::string AndroidHost::GetLocalizedDateString(int64_t timestampInSeconds, bool showYear,
                                                bool showDayOfWeek) {
    // The host does the formatting; the timestamp is passed on in seconds without conversion, and
    // a null answer becomes an empty text.
    return TextResult("getLocalizedDateString",
                      _android.Call<std::optional<std::string>>(
                          "getLocalizedDateString", timestampInSeconds, showYear, showDayOfWeek));
}

void AndroidHost::ShareImage(const std::string& uri, const std::string& content) {
    _android.Call<void>("shareImage", uri, content);
}

void AndroidHost::ScoreApp() {
    _android.Call<void>("scoreApp");
}

void AndroidHost::ShowOutfitInfo(int32_t infoId) {
    _android.Call<void>("showOutfitInfo", infoId);
}

}  // namespace Mirelo::Bridge::Host
