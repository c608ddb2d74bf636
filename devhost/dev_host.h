// DevHost: the development host's Android side, played over the in-process
// Java backend. It defines the host's BridgeHolder class (getAndroidHost,
// setVeloClient) and its bridge object, which answers every IHost method:
// texts from HostTexts in the host's language, system fonts from fontconfig,
// the user id, completed tasks from its own task list, dates; everything
// else (notifications, analytics, scene loads, bottom panel, loading view,
// touch lock, toasts, logs, tutorials) is recorded and logged. A task the
// player completes in the game is completed in the host's list, whose energy
// and remaining list the host then sends, as a device's host does.
//
// Requests: "NETWORK" goes to the in-process mock server (status 0 while
// offline); "DIALOG" and "SHARE" are answered {"confirm"}, the tutorial
// overlays {"result"} and "DATA_SYNC" {"success"}, true unless the script
// says cancel, or held unanswered when it says none.
//
// Host threads: every call into the module (setTasks, convertToEnergy,
// syncAll, switchScene, receiveResponse, ...) runs on the host's own thread.
// Its jobs run only inside RunHostJobs, which the session calls between
// frames and which returns when the queue is empty, so a session is the same
// from run to run while the module still sees its calls arrive off the main
// thread, as on a device.
//
// The host's own data (open and completed tasks, the last time of its clock,
// the number of runs, the changes the mock server accepted) is kept in a
// state file, so a second run on the same data folder continues where the
// first stopped.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/java/in_process_backend.h"
#include "platform/java/object.h"
#include "platform/java/recording_object.h"

namespace Mirelo::Utility::API::Mock {
class MockServer;
}

namespace Mirelo::DevHost {

class SessionLog;

inline constexpr const char* kBridgeHolderClass =
    "com.tavrinex.orvalapp.feature.game.velo.bridge.BridgeHolder";
inline constexpr const char* kAndroidHostClass =
    "com.tavrinex.orvalapp.feature.game.velo.bridge.AndroidHost";

// One task of the host's list, with the time the host completed it.
struct HostTask {
    int32_t id = 0;
    std::string title;
    int32_t tagColor = 0;
    bool isGreatBall = false;
    int64_t dueDate = 0;
    int64_t completedAt = 0;  // Unix seconds; 0 while open
};

// One request the module sent, in send order.
struct SentRequest {
    int number = 0;  // 1, 2, ... in send order
    std::string guid;
    std::string name;
    std::string payload;
    bool answered = false;
    bool held = false;  // left unanswered on purpose
};

class DevHost {
  public:
    enum class Answer { Ok, Cancel, None };

    // `unixNow` is the host's wall clock in Unix seconds.
    DevHost(std::shared_ptr<Java::InProcessBackend> backend, SessionLog& log,
            std::function<int64_t()> unixNow, int64_t userId);
    ~DevHost();
    DevHost(const DevHost&) = delete;
    DevHost& operator=(const DevHost&) = delete;

    // Where "NETWORK" requests go; not owned. Null answers them with 503.
    void SetServer(Utility::API::Mock::MockServer* server) { _server = server; }
    // The mock server keeps its tables in memory: the changes it accepted in
    // earlier runs (kept in the state file) are sent to it again, in order,
    // so a restart finds the server as it was. Answers how many.
    size_t ReplayServerChanges();

    // Defines the host's classes in the backend; before the module's bridge is built.
    void Install();
    // Whether the module has registered its VeloApi object.
    bool HasClient() const;

    // ---- calls into the module, on the host thread
    // Queues `call` with the module's VeloApi object; it runs at the next
    // RunHostJobs. A Java exception is logged and counted as a host error.
    void Post(std::string description, std::function<void(const Java::Object& api)> call);
    // Runs the queued jobs on the host thread, and those they queue, until
    // none is left.
    void RunHostJobs();
    // The module's VeloApi object (null before it registered), for a call
    // that must not wait in the host queue, such as the back key, which
    // waits for the main thread.
    Java::Object api() const;

    // ---- the host's task list
    void SetLanguage(std::string language);
    const std::string& language() const { return _language; }
    // Adds `count` open tasks, the last `great` of them great.
    void AddTasks(int count, int great);
    // Completes the first `count` open tasks; fewer when fewer are open.
    std::vector<HostTask> CompleteTasks(int count);
    size_t OpenTaskCount() const;
    // The id of the open task at `index` (0 the first); none past the end.
    std::optional<int32_t> OpenTaskId(size_t index) const;
    int32_t sessionId() const { return _sessionId; }
    // The open tasks as the JSON array setTasks sends.
    std::string OpenTasksJson() const;
    static std::string TasksJson(const std::vector<HostTask>& tasks);

    // ---- the host's mascot outfits: ids 0 to count - 1, the last `locked`
    // of them locked; the JSON array setOutfits sends.
    static std::string OutfitsJson(int count, int locked);

    // ---- requests
    void SetAnswer(const std::string& requestName, Answer answer);
    void SetOffline(bool offline);
    bool offline() const;
    std::vector<SentRequest> Requests() const;
    // Requests still waiting for an answer the host means to give.
    size_t OutstandingRequests() const;

    // ---- what the module called
    std::vector<Java::RecordedCall> Calls() const { return _bridge->Calls(); }
    size_t Count(std::string_view method) const { return _bridge->Count(method); }
    std::optional<Java::RecordedCall> LastCall(std::string_view method) const {
        auto calls = _bridge->CallsTo(method);
        if (calls.empty()) return std::nullopt;
        return calls.back();
    }
    // Bumped by every host call and every host job; a session waits for it to stand still.
    uint64_t activity() const;
    // Java exceptions of the host's calls into the module.
    std::vector<std::string> Errors() const;
    // Every host call, one JSON object per line: {"method", "args"}.
    bool WriteCalls(const std::string& path) const;

    // ---- the host's own data
    // Reads the state file; false (and a fresh state) when it is missing or broken.
    bool LoadState(const std::string& path);
    bool SaveState(const std::string& path) const;
    int runNumber() const { return _runNumber; }
    // The host clock's last reading in the state file; 0 without one.
    int64_t lastClock() const { return _lastClock; }

  private:
    std::optional<Java::Value> Respond(const Java::RecordedCall& call);
    void OnSendRequest(const std::string& guid, const std::string& name,
                       const std::string& payload);
    std::string AnswerNetwork(const std::string& payload, std::string& summary);
    void OnTaskCompletedInModule(int32_t taskId);
    std::string CompletedTasksJson(int64_t from, int64_t to) const;
    void HostThreadMain();
    void Bump();

    std::shared_ptr<Java::InProcessBackend> _backend;
    SessionLog& _log;
    std::function<int64_t()> _unixNow;
    int64_t _userId;
    Utility::API::Mock::MockServer* _server = nullptr;
    std::shared_ptr<Java::RecordingObject> _bridge = std::make_shared<Java::RecordingObject>();
    std::shared_ptr<Java::RecordingObject> _statics = std::make_shared<Java::RecordingObject>();

    mutable std::mutex _mutex;
    Java::Object _api;
    std::string _language = "en";
    std::vector<HostTask> _open;
    std::vector<HostTask> _completed;
    int32_t _nextTaskId = 1;
    int32_t _sessionId = 1;
    int _runNumber = 1;
    int64_t _lastClock = 0;
    std::map<std::string, Answer> _answers;
    bool _offline = false;
    std::vector<SentRequest> _requests;
    std::vector<std::string> _errors;
    // The "NETWORK" payloads other than GET that the server accepted (2xx).
    std::vector<std::string> _serverChanges;
    uint64_t _activity = 0;

    // The host thread and its queue.
    struct Job {
        std::string description;
        std::function<void(const Java::Object& api)> call;
    };
    std::mutex _jobMutex;
    std::condition_variable _jobSignal;
    std::deque<Job> _jobs;
    bool _running = false;  // the session has released the queue
    bool _working = false;  // a job runs
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace Mirelo::DevHost
