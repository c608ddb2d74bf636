// Test fixture of the app core that plays the host: the host link's bridge
// fixture (an engine runtime on a manual clock, the in-process Java backend
// with a recording bridge object) whose host answers the module's requests
// inside its sendRequest, as a host may. "NETWORK" requests go to the
// development mock server unless the test scripts an answer for their uri;
// "DATA_SYNC" requests are answered by `dataSync`. The fixture's container
// holds the services start-up and the server sync stand on, registered as the
// module's set-up registers them, over the fixture's bridge.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/constants/game_constants_manager.h"
#include "core/constants/gem_product_manager.h"
#include "core/container/di_container.h"
#include "core/island/island_manager.h"
#include "core/preferences/player_prefs_manager.h"
#include "core/sync/sync_manager.h"
#include "core/user/i_user_status_sync.h"
#include "core/user/user_manager.h"
#include "foundation/events/event_store.h"
#include "foundation/save_system/persistence_paths.h"
#include "host_link/api/api_provider.h"
#include "host_link/bridge/bridge_test_fixture.h"
#include "host_link/mock/mock_server.h"
#include "host_link/request/async_request_manager.h"
#include "host_link/tasks/task_store.h"
#include "platform/engine/file_util.h"
#include "platform/json/json.h"

namespace Mirelo::Testing {

// One scripted server answer: the status and the body text (none: the
// envelope carries no body).
struct ServerAnswer {
    int statusCode = 200;
    std::optional<std::string> body;
};

struct ScriptedHostFixture : BridgeFixture {
    static constexpr int64_t kUserId = 42;

    Utility::API::Mock::MockServer server;
    DIContainer container;

    ScriptedHostFixture()
        : BridgeFixture([this]() -> Utility::IAsyncResponseReceiver& {
              return *container.GetObject<Utility::AsyncRequestManager>();
          }) {
        SaveSystem::PersistencePaths::SetPersistentDataPath(
            runtime.application().persistentDataPath());
        SaveSystem::PersistencePaths::SetTemporaryCachePath(
            runtime.application().temporaryCachePath());
        bridge->Answer("getUserId", kUserId)
            .Answer("getCompletedTasks", "[]")
            .Answer("getAllCompletedTasks", "[]")
            .Respond([this](const Java::RecordedCall& call) -> std::optional<Java::Value> {
                if (onHostCall) onHostCall(call);
                if (call.method == "getText")
                    return Java::Value("text:" + call.args.at(0).Get<std::string>());
                if (call.method == "sendRequest") OnSendRequest(call);
                return std::nullopt;
            });
        RegisterServices();
    }

    ~ScriptedHostFixture() override {
        // Work still queued or waiting on a timer (a user sync's settle time)
        // would otherwise resume after the services it refers to are gone.
        for (int i = 0; i < 40; ++i)
            Frame(0.05);
        SaveSystem::PersistencePaths::Reset();
    }

    // ---- the server
    // Every request for exactly this uri gets this answer.
    void Script(const std::string& uri, ServerAnswer answer) {
        std::lock_guard lock(_mutex);
        _scripted[uri] = std::move(answer);
    }
    void Script(const std::string& uri, const Json::Value& body) {
        Script(uri, ServerAnswer{200, Json::Dump(body)});
    }
    // Every request answered with status 0: the host has no connection.
    void GoOffline() {
        std::lock_guard lock(_mutex);
        _offline = true;
    }
    // The connection is back.
    void GoOnline() {
        std::lock_guard lock(_mutex);
        _offline = false;
    }
    // The uris of the "NETWORK" requests sent so far, in order.
    std::vector<std::string> NetworkUris() const {
        std::lock_guard lock(_mutex);
        return _networkUris;
    }
    size_t Requests(const std::string& name) const {
        size_t count = 0;
        for (const auto& call : bridge->CallsTo("sendRequest"))
            count += call.args.at(1).Get<std::string>() == name;
        return count;
    }
    // Sees every host call first, on the calling thread.
    std::function<void(const Java::RecordedCall&)> onHostCall;
    // The answer text to a "DATA_SYNC" payload; none leaves it unanswered.
    std::function<std::optional<std::string>(const std::string& payload)> dataSync;

    // ---- services
    template <class T>
    T& Get() {
        return *container.GetObject<T>();
    }
    SyncManager& sync() { return Get<SyncManager>(); }

    // ---- time
    // Frames of one physics step each (one dispatcher advance per frame).
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame(runtime.loop().fixedDeltaTime());
    }
    // Frames until the stream has ended; false after `maxFrames`.
    template <class T>
    bool RunUntilEnded(const Rx::Observable<T>& stream, int maxFrames = 400) {
        auto ended = std::make_shared<bool>(false);
        stream.Subscribe([](const T&) {}, [ended](const Rx::Error&) { *ended = true; },
                         [ended] { *ended = true; });
        for (int i = 0; i < maxFrames && !*ended; ++i)
            Frames(1);
        return *ended;
    }

    // ---- save files
    std::string SavePath(std::string_view folder, int64_t key) {
        return runtime.application().persistentDataPath() + "/" + std::string(folder) + "/" +
               std::to_string(key) + ".json";
    }
    void WriteSave(std::string_view folder, int64_t key, const std::string& text) {
        std::string path = SavePath(folder, key);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        Engine::WriteFileAtomically(path, text);
    }
    bool SaveExists(std::string_view folder, int64_t key) {
        return std::filesystem::exists(SavePath(folder, key));
    }

  private:
    void RegisterServices() {
        container.Add<Bridge::BridgeHolder>(
            std::shared_ptr<Bridge::BridgeHolder>(std::shared_ptr<void>(), holder.get()));
        container.Register<Utility::AsyncRequestManager>([this] {
            return std::make_shared<Utility::AsyncRequestManager>(
                container.GetObject<Bridge::BridgeHolder>()->host());
        });
        container.Register<Utility::APIProvider>([this] {
            return std::make_shared<Utility::APIProvider>(
                *container.GetObject<Utility::AsyncRequestManager>());
        });
        container.Register<TaskStore>([this] {
            return std::make_shared<TaskStore>(
                container.GetObject<Bridge::BridgeHolder>()->GetClient());
        });
        container.Register<PlayerPrefsManager>(
            [] { return std::make_shared<PlayerPrefsManager>(); });
        container.Register<IslandManager>(
            [this] { return std::make_shared<IslandManager>(container); });
        container.Register<SyncManager>([this] {
            return std::make_shared<SyncManager>(*container.GetObject<Utility::APIProvider>(),
                                                 container);
        });
        container.Register<IUserStatusSync>([this] {
            return std::shared_ptr<IUserStatusSync>(std::shared_ptr<void>(),
                                                    container.GetObject<SyncManager>());
        });
        container.Register<Events::EventStore>(
            [] { return std::make_shared<Events::EventStore>(); });
        container.Register<UserManager>(
            [this] { return std::make_shared<UserManager>(container); });
        container.Register<GemProductManager>([] { return std::make_shared<GemProductManager>(); });
        container.Register<GameConstantsManager>(
            [this] { return std::make_shared<GameConstantsManager>(container); });
    }

    void OnSendRequest(const Java::RecordedCall& call) {
        const std::string guid = call.args.at(0).Get<std::string>();
        const std::string name = call.args.at(1).Get<std::string>();
        const std::string payload = call.args.at(2).Get<std::string>();
        std::optional<std::string> answer;
        if (name == "NETWORK") {
            answer = AnswerNetwork(payload);
        } else if (name == "DATA_SYNC" && dataSync) {
            answer = dataSync(payload);
        }
        if (answer) api.Call<void>("receiveResponse", guid, *answer);
    }

    std::string AnswerNetwork(const std::string& payload) {
        Json::Value request = Json::Parse(payload);
        const std::string uri = request.value("uri", std::string());
        std::optional<ServerAnswer> scripted;
        {
            std::lock_guard lock(_mutex);
            _networkUris.push_back(uri);
            if (_offline) scripted = ServerAnswer{0, std::nullopt};
            if (auto it = _scripted.find(uri); !scripted && it != _scripted.end())
                scripted = it->second;
        }
        if (!scripted) return server.HandleNetworkPayload(std::string_view(payload));
        Json::Value envelope = Json::Value::object();
        envelope["statusCode"] = scripted->statusCode;
        envelope["responseBody"] = scripted->body ? Json::Value(*scripted->body) : Json::Value();
        return Json::Dump(envelope);
    }

    mutable std::mutex _mutex;
    std::map<std::string, ServerAnswer> _scripted;
    std::vector<std::string> _networkUris;
    bool _offline = false;
};

}  // namespace Mirelo::Testing
