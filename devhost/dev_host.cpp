/*
 * Plays the Android host for the module inside one process: it answers the bridge's calls, keeps
 * the task lists and passes network requests to a mock server. Calls from the module arrive in
 * Respond on the caller's thread, while calls into the module are queued by Post and run on the
 * host thread, and only while RunHostJobs is waiting for them. Install has to come first, and the
 * module must have registered its client before a job can reach it. _jobMutex guards the queue and
 * its flags, _mutex the tasks, requests, answers and the client. LoadState and SaveState carry the
 * tasks and the accepted server changes from one run to the next.
 */
#include "devhost/dev_host.h"

#include <ctime>
#include <fstream>
#include <limits>

#include "devhost/host_texts.h"
#include "devhost/session_log.h"
#include "host_link/mock/mock_server.h"
#include "platform/engine/file_util.h"
#include "platform/java/java_exception.h"
#include "platform/json/json.h"
#include "platform/text/system_fonts.h"

namespace Mirelo::DevHost {

namespace {

// Accepts both integer widths, since a Java int and a long arrive as different types. Any other
// type gives 0, and a missing argument throws, unlike in the two helpers below.
int64_t IntegerArg(const Java::RecordedCall& call, size_t index) {
    const Java::Value& value = call.args.at(index);
    if (const auto* v = value.TryGet<int64_t>()) return *v;
    if (const auto* v = value.TryGet<int32_t>()) return *v;
    return 0;
}

std::string StringArg(const Java::RecordedCall& call, size_t index) {
    if (index >= call.args.size()) return {};
    const auto* v = call.args[index].TryGet<std::string>();
    return v ? *v : std::string();
}

bool BoolArg(const Java::RecordedCall& call, size_t index) {
    if (index >= call.args.size()) return false;
    const auto* v = call.args[index].TryGet<bool>();
    return v && *v;
}

// Tries each type in turn and falls back to the value's text, so a recorded call can be written
// out whatever its arguments hold.
Json::Value ValueToJson(const Java::Value& value) {
    if (value.isNull()) return Json::Value();
    if (const auto* v = value.TryGet<bool>()) return *v;
    if (const auto* v = value.TryGet<int32_t>()) return *v;
    if (const auto* v = value.TryGet<int64_t>()) return *v;
    if (const auto* v = value.TryGet<int16_t>()) return *v;
    if (const auto* v = value.TryGet<int8_t>()) return *v;
    if (const auto* v = value.TryGet<float>()) return *v;
    if (const auto* v = value.TryGet<double>()) return *v;
    if (const auto* v = value.TryGet<std::string>()) return *v;
    if (const auto* v = value.TryGet<std::vector<std::string>>()) return *v;
    return value.ToString();
}

// The name of the boolean field the module's answer carries for this kind of request. Null means
// that the host does not know the request, and OnSendRequest then holds it unanswered.
const char* AnswerKey(const std::string& requestName) {
    if (requestName == "DIALOG" || requestName == "SHARE") return "confirm";
    if (requestName == "DATA_SYNC") return "success";
    // rfind with position 0 can match only at the start, so this is a prefix test.
    if (requestName.rfind("TUTORIAL_", 0) == 0) return "result";
    return nullptr;
}

std::string FormatDate(int64_t seconds, bool showYear, bool showDayOfWeek) {
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    // UTC and not local time, so the text does not depend on the machine's time zone. Second 0
    // with both flags set gives "Thu, Jan  1, 1970", where %e pads the day with a space.
    gmtime_r(&time, &parts);
    std::string format = showDayOfWeek ? "%a, %b %e" : "%b %e";
    if (showYear) format += ", %Y";
    char text[64];
    size_t length = std::strftime(text, sizeof text, format.c_str(), &parts);
    return std::string(text, length);
}

}  // namespace

DevHost::DevHost(std::shared_ptr<Java::InProcessBackend> backend, SessionLog& log,
                 std::function<int64_t()> unixNow, int64_t userId)
    : _backend(std::move(backend)), _log(log), _unixNow(std::move(unixNow)), _userId(userId) {
    // Started in the body, when the members are ready. The thread waits at once, because _running
    // is not set until RunHostJobs.
    _thread = std::thread([this] { HostThreadMain(); });
}

// A job that is already running is finished before the join returns; jobs still in the queue are
// dropped, since the host thread looks at _stopping first.
DevHost::~DevHost() {
    {
        std::lock_guard lock(_jobMutex);
        _stopping = true;
    }
    _jobSignal.notify_all();
    _thread.join();
    // The responders set by Install capture this, and the backend is shared and may live longer,
    // so the client and both objects are cleared while the host still exists.
    std::lock_guard lock(_mutex);
    _api = Java::Object();
    _statics->Clear();
    _bridge->Clear();
}

// The class is defined last, so that a module which finds it meets responders that are already in
// place.
void DevHost::Install() {
    _bridge->Respond([this](const Java::RecordedCall& call) { return Respond(call); });
    _statics->Answer("getAndroidHost", _backend->NewObject(kAndroidHostClass, _bridge));
    _statics->Respond([this](const Java::RecordedCall& call) -> std::optional<Java::Value> {
        if (call.method == "setVeloClient" && !call.args.empty()) {
            std::lock_guard lock(_mutex);
            // Keeps the client that the host thread copies for each job. Registering again
            // replaces it for the jobs that follow.
            _api = call.args.front().Get<Java::Object>();
            _log.Line("host", "the module registered its VeloApi client");
        }
        return std::nullopt;
    });
    _backend->DefineClass(kBridgeHolderClass, _statics);
}

Java::Object DevHost::api() const {
    std::lock_guard lock(_mutex);
    return _api;
}

bool DevHost::HasClient() const {
    std::lock_guard lock(_mutex);
    return !_api.IsNull();
}

// ---- host thread

void DevHost::Post(std::string description, std::function<void(const Java::Object& api)> call) {
    {
        std::lock_guard lock(_jobMutex);
        _jobs.push_back({std::move(description), std::move(call)});
    }
    Bump();
}

// Lets the host thread work and blocks until the queue is empty and the last job has returned, so
// jobs posted by other jobs are run as well. Not for use inside a job: with more jobs queued it
// would wait for its own caller to finish.
void DevHost::RunHostJobs() {
    std::unique_lock lock(_jobMutex);
    if (_jobs.empty()) return;
    _running = true;
    _jobSignal.notify_all();
    _jobSignal.wait(lock, [this] { return _jobs.empty() && !_working; });
    _running = false;
}

// Runs one job at a time in the order posted. A job's exception becomes an error line and an entry
// in Errors, and the loop goes on with the next job.
void DevHost::HostThreadMain() {
    std::unique_lock lock(_jobMutex);
    for (;;) {
        _jobSignal.wait(lock, [this] { return _stopping || (_running && !_jobs.empty()); });
        if (_stopping) return;
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        // Set before the lock is released: the queue may be empty now, and RunHostJobs would
        // otherwise return while this job is still running.
        _working = true;
        // The job runs without the lock, since it may lead to another Post, which takes the same
        // mutex.
        lock.unlock();
        Java::Object api;
        {
            std::lock_guard state(_mutex);
            // A copy, so that _mutex is free during the call. The module may call back into
            // Respond, which needs it.
            api = _api;
        }
        // Jobs posted with an empty description write their own, more exact lines.
        if (!job.description.empty()) _log.Line("host", job.description);
        try {
            if (api.IsNull()) throw std::runtime_error("the module has not registered its client");
            job.call(api);
        } catch (const std::exception& e) {
            std::string error = job.description + " failed: " + e.what();
            _log.Line("error", error);
            std::lock_guard state(_mutex);
            _errors.push_back(error);
        }
        Bump();
        lock.lock();
        _working = false;
        // Wakes RunHostJobs only when nothing is left. Otherwise the loop takes the next job
        // itself, as the wait's condition already holds.
        if (_jobs.empty()) _jobSignal.notify_all();
    }
}

// Counts bridge calls, posted jobs and finished jobs. Two equal readings of activity() mean that
// none of these was counted in between.
void DevHost::Bump() {
    std::lock_guard lock(_mutex);
    ++_activity;
}

uint64_t DevHost::activity() const {
    std::lock_guard lock(_mutex);
    return _activity;
}

std::vector<std::string> DevHost::Errors() const {
    std::lock_guard lock(_mutex);
    return _errors;
}

// ---- the bridge object

std::optional<Java::Value> DevHost::Respond(const Java::RecordedCall& call) {
    Bump();
    const std::string& method = call.method;
    if (method == "sendRequest") {
        OnSendRequest(StringArg(call, 0), StringArg(call, 1), StringArg(call, 2));
        return std::nullopt;
    }
    if (method == "log") {
        _log.Line("log", StringArg(call, 0) + ": " + SessionLog::Shorten(StringArg(call, 1), 300));
        return std::nullopt;
    }
    if (method == "getUserId") {
        _log.Line("call", call.ToString() + " -> " + std::to_string(_userId));
        return Java::Value(_userId);
    }
    if (method == "getSystemFonts") {
        std::vector<std::string> fonts = Text::SystemFonts::ListFontFiles();
        _log.Line("call", call.ToString() + " -> " + std::to_string(fonts.size()) + " font files");
        return Java::Value(std::move(fonts));
    }
    if (method == "getText") {
        std::string language;
        {
            std::lock_guard lock(_mutex);
            language = _language;
        }
        std::string text = HostTexts::Get(language, StringArg(call, 0));
        // Formatted only when the module passes a second argument, so a text asked for alone keeps
        // its placeholders.
        if (call.args.size() >= 2) text = HostTexts::Format(std::move(text), StringArg(call, 1));
        _log.Line("call", call.ToString() + " -> \"" + text + "\"");
        return Java::Value(text);
    }
    if (method == "getCompletedTasks" || method == "getAllCompletedTasks" ||
        method == "getCompletedTasksInRange") {
        // Starts with the full range, which getAllCompletedTasks uses as it is; the other two
        // calls narrow it.
        int64_t from = std::numeric_limits<int64_t>::min();
        int64_t to = std::numeric_limits<int64_t>::max();
        // Tasks completed after the stamp: one charged in the stamp's own
        // second is never counted again.
        if (method == "getCompletedTasks") from = IntegerArg(call, 0) + 1;
        // Both ends count here, unlike the stamp above: a range from 100 to 200 includes a task
        // completed at 100, while getCompletedTasks with 100 begins at 101.
        if (method == "getCompletedTasksInRange") {
            from = IntegerArg(call, 0);
            to = IntegerArg(call, 1);
        }
        std::string json = CompletedTasksJson(from, to);
        // The JSON is parsed again only to get the number of tasks for the log.
        size_t count = Json::Parse(json).size();
        // The stamps are wall-clock times; the log keeps to what does not vary.
        std::string shown = method == "getAllCompletedTasks" ? call.ToString() : method + "(...)";
        _log.Line("call", shown + " -> " + std::to_string(count) + " tasks");
        return Java::Value(json);
    }
    if (method == "getLocalizedDateString") {
        std::string date = FormatDate(IntegerArg(call, 0), BoolArg(call, 1), BoolArg(call, 2));
        _log.Line("call", "getLocalizedDateString(...) -> \"" + date + "\"");
        return Java::Value(date);
    }
    if (method == "scheduleNotification") {
        // The notification's time is a wall-clock time: shown only as set or not.
        std::string shown;
        // Parsing serves the log alone. A payload that is not JSON, or whose fields have other
        // types, is shown shortened instead.
        try {
            Json::Value notification = Json::Parse(StringArg(call, 0));
            shown = "id " + notification.value("id", std::string()) + ", \"" +
                    notification.value("title", std::string()) + "\", " +
                    (notification.value("notifyTime", int64_t{0}) > 0 ? "timed" : "time 0");
        } catch (const std::exception&) {
            shown = SessionLog::Shorten(StringArg(call, 0));
        }
        _log.Line("call", "scheduleNotification(" + shown + ")");
        return std::nullopt;
    }
    // Whatever was not handled above is logged here and gets no value. onTaskCompleted shares this
    // line and then starts the host's part of the completion.
    _log.Line("call", SessionLog::Shorten(call.ToString(), 300));
    if (method == "onTaskCompleted")
        OnTaskCompletedInModule(static_cast<int32_t>(IntegerArg(call, 0)));
    return std::nullopt;
}

void DevHost::OnTaskCompletedInModule(int32_t taskId) {
    // The player completed a ball in the game: the host completes the task,
    // hands its energy over and sends the list that is left.
    Post({}, [this, taskId](const Java::Object& api) {
        std::optional<HostTask> done;
        std::string open;
        int32_t sessionId = 0;
        {
            // One lock covers the move between the lists and the snapshot of what is left, so the
            // two messages below agree with each other.
            std::lock_guard lock(_mutex);
            for (auto it = _open.begin(); it != _open.end(); ++it)
                if (it->id == taskId) {
                    // Copied before the erase, which invalidates the iterator; the loop therefore
                    // has to end right after it.
                    done = *it;
                    done->completedAt = _unixNow();
                    _completed.push_back(*done);
                    _open.erase(it);
                    break;
                }
            open = TasksJson(_open);
            sessionId = _sessionId;
        }
        // Reached when the same ball is reported twice: the first report has already moved the
        // task to the completed list, so its energy is not handed over again.
        if (!done) {
            _log.Line("host",
                      "task " + std::to_string(taskId) + " is not open; nothing to complete");
            return;
        }
        _log.Line("host", "completed task " + std::to_string(taskId) +
                              ": convertToEnergy(1 tasks), setTasks(..., true, " +
                              std::to_string(sessionId) + ")");
        // Sent after the lock is released, as the module may call back. The energy goes first,
        // then the shortened list.
        api.Call<void>("convertToEnergy", TasksJson({*done}));
        api.Call<void>("setTasks", open, true, sessionId);
    });
}

// Records and logs the request, then leaves its answer to a host job, so the module never gets
// receiveResponse from inside its own sendRequest.
void DevHost::OnSendRequest(const std::string& guid, const std::string& name,
                            const std::string& payload) {
    SentRequest request;
    Answer answer = Answer::Ok;
    bool offline = false;
    {
        std::lock_guard lock(_mutex);
        // Numbers start at 1, so request #1 is found at index 0 when its answer is sent.
        request.number = static_cast<int>(_requests.size()) + 1;
        request.guid = guid;
        request.name = name;
        request.payload = payload;
        if (auto it = _answers.find(name); it != _answers.end()) answer = it->second;
        // Read when the request arrives and captured by the job, so a later SetOffline does not
        // change a request that is already waiting.
        offline = _offline;
    }
    const int number = request.number;
    std::string shown = payload;
    // Only the log text is built here, such as "PUT /islands/2/mark_as_seen" with a body after it
    // if there is one. If the payload cannot be parsed, the log shows what there is and the
    // request still goes on.
    if (name == "NETWORK") {
        try {
            Json::Value parsed = Json::Parse(payload);
            shown = parsed.value("method", std::string("?")) + " " +
                    parsed.value("uri", std::string("?"));
            if (parsed.contains("body") && !parsed["body"].is_null())
                shown += " " + (parsed["body"].is_string() ? parsed["body"].get<std::string>()
                                                           : Json::Dump(parsed["body"]));
        } catch (const std::exception&) {
        }
        // SetAnswer has no effect on network requests: they get the server's answer or the offline
        // one.
        answer = Answer::Ok;
    }
    const char* key = AnswerKey(name);
    if (name != "NETWORK" && !key) answer = Answer::None;  // a request this host does not know
    // Marks a request that will never be answered, so that OutstandingRequests does not count it
    // as still to come.
    request.held = answer == Answer::None;
    {
        std::lock_guard lock(_mutex);
        _requests.push_back(request);
    }
    _log.Line("request",
              "#" + std::to_string(number) + " " + name + " " + SessionLog::Shorten(shown, 200));
    if (answer == Answer::None) {
        _log.Line("answer", "#" + std::to_string(number) + " held: the host does not answer it");
        return;
    }
    Post({}, [this, number, guid, name, payload, answer, offline, key](const Java::Object& api) {
        std::string text;
        std::string summary;
        if (name == "NETWORK") {
            if (offline) {
                // Offline is reported as status 0 with a null body, without asking the server, so
                // no change is stored for replay either.
                text = R"({"statusCode":0,"responseBody":null})";
                summary = "0 (offline)";
            } else {
                text = AnswerNetwork(payload, summary);
            }
        } else {
            Json::Value body = Json::Value::object();
            // Ok gives true and any other answer gives false, for example {"confirm":false} for a
            // DIALOG. None does not get this far.
            body[key] = answer == Answer::Ok;
            text = Json::Dump(body);
            summary = text;
        }
        _log.Line("answer", "#" + std::to_string(number) + " " + SessionLog::Shorten(summary, 200));
        {
            std::lock_guard lock(_mutex);
            _requests.at(static_cast<size_t>(number) - 1).answered = true;
        }
        api.Call<void>("receiveResponse", guid, text);
    });
}

// Returns the server's envelope unchanged; `summary` receives a short form for the log. Without a
// server the answer is a 503, so the module still gets a reply.
std::string DevHost::AnswerNetwork(const std::string& payload, std::string& summary) {
    if (!_server) {
        summary = "503 (no server)";
        return R"({"statusCode":503,"responseBody":"no server"})";
    }
    std::string envelope = _server->HandleNetworkPayload(std::string_view(payload));
    try {
        Json::Value parsed = Json::Parse(envelope);
        const int status = parsed.value("statusCode", 0);
        // Keeps only accepted changes: a PUT answered with 200 is stored, a GET or a PUT answered
        // with 404 is not. A payload without a method counts as a GET.
        if (status >= 200 && status < 300 &&
            Json::Parse(payload).value("method", std::string("GET")) != "GET") {
            std::lock_guard lock(_mutex);
            _serverChanges.push_back(payload);
        }
        summary = std::to_string(status);
        const Json::Value& body = parsed["responseBody"];
        if (body.is_string()) summary += " " + body.get<std::string>();
    } catch (const std::exception&) {
        // An envelope that is not JSON cannot be summed up, so it is logged whole and still handed
        // to the module.
        summary = envelope;
    }
    return envelope;
}

// Repeats the stored changes in their first order, to bring a newly made server to the earlier
// state after LoadState. Returns how many were sent, whatever the server answered, and 0 without a
// server.
size_t DevHost::ReplayServerChanges() {
    std::vector<std::string> changes;
    {
        std::lock_guard lock(_mutex);
        changes = _serverChanges;
    }
    if (!_server) return 0;
    // Goes straight to the server and not through AnswerNetwork, which would store each change a
    // second time.
    for (const std::string& payload : changes)
        _server->HandleNetworkPayload(std::string_view(payload));
    return changes.size();
}

// ---- tasks

void DevHost::SetLanguage(std::string language) {
    std::lock_guard lock(_mutex);
    _language = std::move(language);
}

void DevHost::AddTasks(int count, int great) {
    std::lock_guard lock(_mutex);
    std::vector<std::string> titles = HostTexts::TaskTitles(_language);
    // Colours go over the bridge as signed 32-bit integers. Values with the top bit set become
    // negative but keep their bits.
    static constexpr int32_t kColors[] = {
        static_cast<int32_t>(0xFF4FA3E0u), static_cast<int32_t>(0xFF7BC67Eu),
        static_cast<int32_t>(0xFFF2A65Au), static_cast<int32_t>(0xFFE57373u)};
    for (int i = 0; i < count; ++i) {
        HostTask task;
        task.id = _nextTaskId++;
        // Titles and colours are chosen by id and wrap around: with four colours, task 5 has the
        // colour of task 1. Ids go on across calls, so a second batch continues the pattern.
        task.title = titles[static_cast<size_t>(task.id - 1) % titles.size()];
        task.tagColor = kColors[static_cast<size_t>(task.id - 1) % std::size(kColors)];
        // The great tasks are the last of the batch: with count 5 and great 2 they are those at i
        // = 3 and 4.
        task.isGreatBall = i >= count - great;
        _open.push_back(task);
    }
}

// Completes the oldest open tasks, all with the same time, and stops early when none are left:
// asking for 3 with 2 open returns 2. The module is not told; the caller gets the tasks and can
// send them.
std::vector<HostTask> DevHost::CompleteTasks(int count) {
    std::lock_guard lock(_mutex);
    std::vector<HostTask> done;
    const int64_t now = _unixNow();
    while (count-- > 0 && !_open.empty()) {
        HostTask task = _open.front();
        _open.erase(_open.begin());
        task.completedAt = now;
        _completed.push_back(task);
        done.push_back(task);
    }
    return done;
}

size_t DevHost::OpenTaskCount() const {
    std::lock_guard lock(_mutex);
    return _open.size();
}

// The index counts from the oldest open task and shifts when one is completed, so the id is what
// to keep. Past the end there is no id.
std::optional<int32_t> DevHost::OpenTaskId(size_t index) const {
    std::lock_guard lock(_mutex);
    if (index >= _open.size()) return std::nullopt;
    return _open[index].id;
}

// The locked outfits are the last ones: count 5 with locked 2 unlocks ids 0, 1 and 2. When locked
// is at least count, none is unlocked.
std::string DevHost::OutfitsJson(int count, int locked) {
    Json::Value list = Json::Value::array();
    for (int id = 0; id < count; ++id)
        list.push_back(Json::Value{{"id", id}, {"unlock", id < count - locked}});
    return Json::Dump(list);
}

std::string DevHost::OpenTasksJson() const {
    std::lock_guard lock(_mutex);
    return TasksJson(_open);
}

// Takes no lock itself, because some callers already hold _mutex while passing a list that it
// guards.
std::string DevHost::TasksJson(const std::vector<HostTask>& tasks) {
    Json::Value list = Json::Value::array();
    for (const HostTask& task : tasks) {
        Json::Value item = Json::Value::object();
        item["id"] = task.id;
        item["title"] = task.title;
        item["tagColor"] = task.tagColor;
        // All bits set, which reads as -1 on the other side of the bridge.
        item["tagTextColor"] = static_cast<int32_t>(0xFFFFFFFFu);
        item["tagShadowColor"] = static_cast<int32_t>(0x40000000u);
        item["isGreatBall"] = task.isGreatBall;
        item["dueDate"] = task.dueDate;
        item["isReminderEnabled"] = false;
        item["checkListItemCount"] = 0;
        list.push_back(std::move(item));
    }
    return Json::Dump(list);
}

// Both ends are included. The matching tasks are copied under the lock and turned into JSON after
// it is released.
std::string DevHost::CompletedTasksJson(int64_t from, int64_t to) const {
    std::vector<HostTask> tasks;
    {
        std::lock_guard lock(_mutex);
        for (const HostTask& task : _completed)
            if (task.completedAt >= from && task.completedAt <= to) tasks.push_back(task);
    }
    return TasksJson(tasks);
}

// ---- requests

void DevHost::SetAnswer(const std::string& requestName, Answer answer) {
    std::lock_guard lock(_mutex);
    _answers[requestName] = answer;
}

void DevHost::SetOffline(bool offline) {
    std::lock_guard lock(_mutex);
    _offline = offline;
}

bool DevHost::offline() const {
    std::lock_guard lock(_mutex);
    return _offline;
}

std::vector<SentRequest> DevHost::Requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

// Requests whose answer is still to be sent. Held ones are left out, or a caller waiting for 0
// would wait forever.
size_t DevHost::OutstandingRequests() const {
    std::lock_guard lock(_mutex);
    size_t count = 0;
    for (const SentRequest& request : _requests)
        count += !request.answered && !request.held;
    return count;
}

// Replaces the file with one JSON object per recorded call, each on its own line and in recorded
// order. Gives false when the file cannot be opened or the stream has failed by the end.
bool DevHost::WriteCalls(const std::string& path) const {
    std::ofstream out(path, std::ios::out | std::ios::trunc);
    if (!out) return false;
    for (const Java::RecordedCall& call : _bridge->Calls()) {
        Json::Value line = Json::Value::object();
        line["method"] = call.method;
        Json::Value args = Json::Value::array();
        for (const Java::Value& arg : call.args)
            args.push_back(ValueToJson(arg));
        line["args"] = std::move(args);
        out << Json::Dump(line) << '\n';
    }
    return static_cast<bool>(out);
}

// ---- state file

bool DevHost::LoadState(const std::string& path) {
    std::optional<std::string> text = Engine::ReadFileText(path);
    // No file is the normal case of a first run, so it is not logged, unlike a file that cannot be
    // read as state.
    if (!text) return false;
    try {
        Json::Value state = Json::Parse(*text);
        // Only id and title are required; a missing one throws and ends the load. The other fields
        // fall back to 0 or false.
        auto readTasks = [](const Json::Value& list) {
            std::vector<HostTask> tasks;
            for (const Json::Value& item : list) {
                HostTask task;
                task.id = item.at("id").get<int32_t>();
                task.title = item.at("title").get<std::string>();
                task.tagColor = item.value("tagColor", int32_t{0});
                task.isGreatBall = item.value("isGreatBall", false);
                task.dueDate = item.value("dueDate", int64_t{0});
                task.completedAt = item.value("completedAt", int64_t{0});
                tasks.push_back(std::move(task));
            }
            return tasks;
        };
        // Both lists are read before the lock is taken and before either is replaced, so a bad
        // entry in one of them leaves the present tasks alone.
        std::vector<HostTask> open = readTasks(state.at("openTasks"));
        std::vector<HostTask> completed = readTasks(state.at("completedTasks"));
        std::lock_guard lock(_mutex);
        _open = std::move(open);
        _completed = std::move(completed);
        _nextTaskId = state.at("nextTaskId").get<int32_t>();
        // The file holds the number of the run that saved it, so this run is one further: a stored
        // 3 makes this run 4. The session id sent with setTasks follows it and so differs from the
        // last run's.
        _runNumber = state.at("runs").get<int>() + 1;
        _sessionId = _runNumber;
        _lastClock = state.value("clock", int64_t{0});
        // Loading replaces the stored changes; adding to them would replay some twice. A file
        // without this entry leaves the list empty.
        _serverChanges.clear();
        if (state.contains("serverChanges"))
            for (const Json::Value& change : state["serverChanges"])
                if (change.is_string()) _serverChanges.push_back(change.get<std::string>());
        return true;
    } catch (const std::exception& e) {
        _log.Line("error", std::string("the host's state file cannot be read (") + e.what() +
                               "); the host starts afresh");
        return false;
    }
}

// Writes the fields that LoadState reads, so a change to one needs the same change in the other. A
// failed write is reported only by the result.
bool DevHost::SaveState(const std::string& path) const {
    auto writeTasks = [](const std::vector<HostTask>& tasks) {
        Json::Value list = Json::Value::array();
        for (const HostTask& task : tasks) {
            Json::Value item = Json::Value::object();
            item["id"] = task.id;
            item["title"] = task.title;
            item["tagColor"] = task.tagColor;
            item["isGreatBall"] = task.isGreatBall;
            item["dueDate"] = task.dueDate;
            // Kept here although TasksJson leaves it out: after a reload, the completed-task calls
            // still have to pick tasks by this time.
            item["completedAt"] = task.completedAt;
            list.push_back(std::move(item));
        }
        return list;
    };
    Json::Value state = Json::Value::object();
    {
        // All fields are taken under one lock, so the two lists and the next id belong together.
        // The file is written after the lock is released, and bridge calls do not wait for the
        // disk.
        std::lock_guard lock(_mutex);
        state["runs"] = _runNumber;
        state["clock"] = _unixNow();
        state["nextTaskId"] = _nextTaskId;
        state["openTasks"] = writeTasks(_open);
        state["completedTasks"] = writeTasks(_completed);
        state["serverChanges"] = _serverChanges;
    }
    try {
        Engine::WriteFileAtomically(path, Json::Dump(state));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace Mirelo::DevHost
