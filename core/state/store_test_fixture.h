// Test fixture of the state stores: an engine runtime on a manual clock, the
// in-process Java backend playing the host (user id, completed tasks, and
// "NETWORK" requests answered by the development mock server), the request
// channel and server client over it, a save folder of the test's own, a fixed
// "now", content assets written into a folder of the test's own, and a
// container holding the four stores with the services they use. The
// start-up object and the server sync are fakes the test steers.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/constants/game_constants_manager.h"
#include "core/constants/gem_product_manager.h"
#include "core/constants/i_game_manager.h"
#include "core/container/di_container.h"
#include "core/island/island_manager.h"
#include "core/user/i_user_status_sync.h"
#include "core/user/user_manager.h"
#include "foundation/events/event_names.h"
#include "foundation/events/event_store.h"
#include "foundation/events/event_store_reactive_extensions.h"
#include "foundation/save_system/json_repository.h"
#include "foundation/save_system/persistence_paths.h"
#include "foundation/threading/main_thread_dispatcher.h"
#include "foundation/utility/time_stamp_util.h"
#include "host_link/api/api_provider.h"
#include "host_link/bridge/bridge_test_fixture.h"
#include "host_link/mock/mock_server.h"
#include "host_link/model/task.h"
#include "host_link/request/async_request_manager.h"
#include "platform/assets/catalog.h"
#include "platform/engine/file_util.h"
#include "platform/gfx/scene/asset_loaders.h"
#include "platform/gfx/texture_2d.h"
#include "platform/json/json.h"
#include "platform/rx/subject.h"

namespace Mirelo::Testing {

class FakeGameManager : public IGameManager {
  public:
    // Atomic, so a test can flip it while another thread asks.
    std::atomic<bool> tutorial{false};
    bool IsTutorialMode() override { return tutorial.load(); }
    Rx::Observable<bool> IsTutorialModeDidChange() override { return _changes; }

  private:
    // Nothing here feeds this subject, so changing tutorial alters the next IsTutorialMode answer
    // but notifies no subscriber.
    Rx::Subject<bool> _changes;
};

class FakeUserStatusSync : public IUserStatusSync {
  public:
    struct Call {
        int64_t userId;
        bool isRethrow;
        std::optional<Utility::APIProvider::Config> config;
    };
    // What each sync does; a completed unit stream unless set.
    std::function<Rx::Observable<Rx::Unit>(const Call&)> behaviour;
    std::vector<Call> calls;

    Rx::Observable<Rx::Unit> SyncUserStatus(
        int64_t userId, bool isRethrow,
        std::optional<Utility::APIProvider::Config> config) override {
        // Recorded before the behaviour runs, so a behaviour that counts calls already sees the
        // current one.
        calls.push_back({userId, isRethrow, config});
        // The behaviour receives a reference into the vector. One that needs the call after it
        // returns must copy it, as a later push_back may move the elements.
        return behaviour ? behaviour(calls.back()) : Rx::Return(Rx::unit);
    }
};

// What one stream delivered.
template <class T>
struct Outcome {
    std::vector<T> values;
    bool completed = false;
    std::exception_ptr error;

    // If this is still false after Run, the frame limit ran out before the stream completed or
    // failed.
    bool ended() const { return completed || error; }
    std::string message() const { return error ? Engine::Log::Describe(error) : std::string(); }
    template <class E>
    bool FailedWith() const {
        // Rethrowing lets the catch clause do the matching, so a class derived from E counts too.
        // With no error nothing is thrown and the answer is false.
        try {
            if (error) std::rethrow_exception(error);
        } catch (const E&) {
            return true;
        } catch (...) {
        }
        return false;
    }
};

// Construction points process-wide settings (data path, clock source, asset root) at this test's
// own folder and time, then builds the request channel, the host's answers and the container in
// that order. Tests start a stream and drive it with frames, since the clock moves only when they
// do.
struct StoreFixture : BridgeFixture {
    static constexpr int64_t kUserId = 42;
    // 2024-05-01 00:00:00 UTC.
    static constexpr int64_t kNow = 1714521600;

    std::string folder = Engine::MakeTempDirectory("mirelo-stores");
    // Built from folder, so it must stay declared after it.
    std::string contentFolder = folder + "/content";
    Utility::API::Mock::MockServer server;
    std::unique_ptr<Utility::AsyncRequestManager> requests;
    std::unique_ptr<Utility::APIProvider> apiProvider;
    std::shared_ptr<Events::EventStore> events = std::make_shared<Events::EventStore>();
    FakeGameManager gameManager;
    FakeUserStatusSync sync;
    // Declared after the objects it hands out without ownership, so it is destroyed first, and
    // what it holds is released while they still exist.
    DIContainer container;

    // The host's side. Answers with {"statusCode": 0} while offline; a uri in
    // `unanswered` gets no answer at all.
    std::atomic<bool> offline{false};
    // Read without a lock when a request arrives, so fill it before sending the requests it should
    // affect.
    std::set<std::string> unanswered;
    std::vector<Task> completedTasks;
    // Asked first about every host call, when set; nullopt goes on to the
    // answers above.
    std::function<std::optional<Java::Value>(const Java::RecordedCall&)> onHostCall;

    // The base gets a lambda instead of the receiver itself because requests does not exist yet
    // while the base is built. The lambda must not run before the constructor body has set
    // requests.
    StoreFixture()
        : BridgeFixture([this]() -> Utility::IAsyncResponseReceiver& { return *requests; }) {
        std::filesystem::create_directories(folder + "/persistent");
        std::filesystem::create_directories(contentFolder);
        SaveSystem::PersistencePaths::SetPersistentDataPath(folder + "/persistent");
        // The time lives in a static shared by all fixtures in the process. Without this reset a
        // test would start at whatever time an earlier one had set.
        SetNow(kNow);
        Utility::TimeStampUtil::SetNowSourceForTesting(&FixedNow);
        Gfx::RegisterAssetLoaders();
        Assets::Catalog::Current().SetRoot(contentFolder);
        Utility::MainThreadDispatcher::worker();

        // Islands 1 and 2 unlocked, 3 for sale.
        for (int gid = 1; gid <= 3; ++gid) {
            // Id and gid differ, so mixing them up finds a different number: gid 1 has id 101 and
            // product 10 and is unlocked and current, while gid 3 has id 103 and product 30 and is
            // locked.
            Utility::API::Mock::Island island;
            island.id = 100 + gid;
            island.gid = gid;
            island.title = "island " + std::to_string(gid);
            island.has_unlocked = gid <= 2;
            island.is_current = gid == 1;
            island.product_id = 10 * gid;
            server.data().AddIsland(island);
        }
        requests = std::make_unique<Utility::AsyncRequestManager>(holder->host());
        // Built from *requests, so the request manager has to be created first.
        apiProvider = std::make_unique<Utility::APIProvider>(*requests);
        PlayTheHost();
        RegisterServices();
    }

    ~StoreFixture() override {
        // The clock source and the paths outlive the fixture, so they are put back before its
        // members go; the next test must not read this folder.
        Utility::TimeStampUtil::SetNowSourceForTesting(nullptr);
        SaveSystem::PersistencePaths::Reset();
        std::error_code ec;
        // The error_code overload reports a failed delete without throwing, which would end the
        // process inside a destructor.
        std::filesystem::remove_all(folder, ec);
    }

    // Works in the middle of a test too, because FixedNow loads the value each time it is asked.
    static void SetNow(int64_t seconds) { nowSeconds().store(seconds); }

    UserManager& users() { return *container.GetObject<UserManager>(); }
    GameConstantsManager& constants() { return *container.GetObject<GameConstantsManager>(); }
    GemProductManager& products() { return *container.GetObject<GemProductManager>(); }
    IslandManager& islands() { return *container.GetObject<IslandManager>(); }

    // Frames until the stream has ended (at most `frames`).
    template <class T>
    Outcome<T> Run(const Rx::Observable<T>& stream, int frames = 60) {
        // Shared with the callbacks, since a stream that has not ended at the frame limit may
        // still deliver after Run has returned.
        auto outcome = std::make_shared<Outcome<T>>();
        stream.Subscribe([outcome](const T& v) { outcome->values.push_back(v); },
                         [outcome](const Rx::Error& e) { outcome->error = e; },
                         [outcome] { outcome->completed = true; });
        // A stream that ends during Subscribe costs no frame at all.
        for (int i = 0; i < frames && !outcome->ended(); ++i)
            Frame();
        // A copy, so values that arrive later do not show up in it.
        return *outcome;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Frames of 0.25 s until `seconds` of game time have gone by.
    void RunFor(double seconds) {
        // The small margin keeps rounding from adding a frame at the end. One second takes four
        // frames; 0.3 is rounded up to two, which is 0.5 s of game time.
        for (double t = 0; t + 1e-9 < seconds; t += 0.25)
            Frame(0.25);
    }

    // ---- the host's records

    std::vector<std::string> NetworkRequests() const {
        // Copied under the lock, so the caller can walk the list while further requests are
        // recorded.
        std::lock_guard lock(_mutex);
        return _network;
    }
    // The text must equal what OnSendRequest records: the method, one space, then the whole uri.
    // There is no prefix matching.
    size_t CountRequests(const std::string& methodAndUri) const {
        size_t n = 0;
        for (const auto& r : NetworkRequests())
            if (r == methodAndUri) ++n;
        return n;
    }
    // Takes the first argument of each recorded call, in call order, so a test can check from
    // which time on the tasks were asked for.
    std::vector<int64_t> CompletedTasksAskedSince() const {
        std::vector<int64_t> since;
        for (const auto& call : bridge->CallsTo("getCompletedTasks"))
            since.push_back(call.args.at(0).Get<int64_t>());
        return since;
    }

    // ---- save files

    template <class T>
    static std::string RecordPath(int64_t key) {
        // Has to agree with where JsonRepository keeps its records; for key 42 the file is 42.json
        // in a folder named after the type.
        return SaveSystem::PersistencePaths::PersistentDataPath() + "/" +
               std::string(T::FullTypeName) + "/" + std::to_string(key) + ".json";
    }
    template <class T>
    static std::optional<T> ReadRecord(int64_t key) {
        SaveSystem::JsonRepository<T> repository;
        // Result is read with no frame run in between, so this relies on the repository finishing
        // without the loop. The same goes for WriteRecord.
        return repository.Get(key).Result();
    }
    template <class T>
    static void WriteRecord(const T& record) {
        SaveSystem::JsonRepository<T> repository;
        repository.Insert(record).Result();
    }
    // Takes raw text, so a test can also plant a record that does not parse. The parent folders
    // are made first because a type's folder may not exist yet.
    static void WriteText(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        Engine::WriteFileAtomically(path, text);
    }

    // ---- content

    void WriteContent(const std::string& key, const std::string& text) {
        WriteText(contentFolder + "/" + key, text);
    }
    // A sheet under the folder key `key` with 4 x 4 sprites of these names.
    void WriteSheet(const std::string& key, const std::vector<std::string>& names) {
        // The sprites sit side by side: three names give a 12 x 4 image with sprites at x 0, 4 and
        // 8.
        Gfx::Texture2D image(4 * static_cast<int>(names.size()), 4);
        std::filesystem::create_directories(contentFolder + "/" + key);
        Engine::WriteFileAtomically(contentFolder + "/" + key + "/sheet.png", image.EncodeToPNG());
        Json::Value sprites = Json::Value::array();
        for (size_t i = 0; i < names.size(); ++i)
            sprites.push_back(
                {{"name", names[i]}, {"x", 4 * i}, {"y", 0}, {"width", 4}, {"height", 4}});
        Json::Value index = {{"image", "sheet.png"}, {"sprites", sprites}};
        Engine::WriteFileAtomically(contentFolder + "/" + key + "/index.json", Json::Dump(index));
    }
    // An island with its UI sheet and placeholder; `extra` members go into
    // its data asset ("buildings", "inhabitants", "storyGraphs").
    void WriteIsland(int id, const std::string& extra = "") {
        // The extra text is pasted in unparsed, so it must be JSON members without outer braces:
        // id 3 with "buildings": [] gives {"id": 3, "buildings": []}.
        WriteContent("island_" + std::to_string(id) + "_island/data/data.asset",
                     "{\"id\": " + std::to_string(id) + (extra.empty() ? "" : ", " + extra) + "}");
        WriteSheet("island_" + std::to_string(id) + "_ui",
                   {"building_icon_1", "characters_icon_1"});
        WritePlaceholder(id);
    }
    void WritePlaceholder(int id) {
        // The folder key and its single sprite share one name.
        WriteSheet("placeholder_island_" + std::to_string(id),
                   {"placeholder_island_" + std::to_string(id)});
    }

  private:
    // Kept in a static function because FixedNow is installed as a plain function pointer and has
    // no fixture to read from.
    static std::atomic<int64_t>& nowSeconds() {
        static std::atomic<int64_t> seconds{kNow};
        return seconds;
    }
    static Json::DateTime FixedNow() {
        return Utility::TimeStampUtil::FromUnixtime(nowSeconds().load());
    }

    void PlayTheHost() {
        bridge->Answer("getUserId", kUserId);
        bridge->Respond([this](const Java::RecordedCall& call) -> std::optional<Java::Value> {
            // The test's hook comes first. If it answers a sendRequest call, OnSendRequest is
            // skipped, so that request is neither recorded nor passed to the mock server.
            if (onHostCall)
                if (std::optional<Java::Value> answer = onHostCall(call)) return answer;
            // Serialized at each call, so tasks added between two calls appear in the second
            // answer.
            if (call.method == "getCompletedTasks")
                return Java::Value(Json::ToJson(completedTasks));
            // The reply goes back through receiveResponse; the call itself still returns nullopt.
            if (call.method == "sendRequest") OnSendRequest(call);
            return std::nullopt;
        });
    }

    void OnSendRequest(const Java::RecordedCall& call) {
        const std::string guid = call.args.at(0).Get<std::string>();
        const std::string name = call.args.at(1).Get<std::string>();
        // Other request kinds get no reply and are not recorded.
        if (name != "NETWORK") return;
        const std::string payload = call.args.at(2).Get<std::string>();
        const Json::Value request = Json::Value::parse(payload);
        const std::string uri = request.value("uri", "");
        {
            // Released before the reply is delivered, because code run by the reply may send
            // another request or read NetworkRequests, and this mutex cannot be locked twice by
            // one thread.
            std::lock_guard lock(_mutex);
            _network.push_back(request.value("method", "") + " " + uri);
        }
        // The mock server handles the request even if its uri is in unanswered, so its data can
        // change although the reply is then dropped.
        std::string answer =
            offline ? std::string(R"({"statusCode":0})") : server.HandleNetworkPayload(request);
        if (unanswered.count(uri)) return;
        // Runs inside sendRequest, so the answer can arrive before the sender's call has returned.
        api.Call("receiveResponse", guid, answer);
    }

    void RegisterServices() {
        // Pairs an empty owner with a raw pointer: the shared_ptr is non-null but deletes nothing,
        // so the fixture must outlive its users.
        auto unowned = [](auto* p) {
            return std::shared_ptr<std::remove_pointer_t<decltype(p)>>(std::shared_ptr<void>(), p);
        };
        container.Register<Bridge::BridgeHolder>([this, unowned] { return unowned(holder.get()); });
        container.Register<Utility::APIProvider>(
            [this, unowned] { return unowned(apiProvider.get()); });
        // Hands out the fixture's own instance, so tests and stores publish and listen on the same
        // one.
        container.Register<Events::EventStore>([this] { return events; });
        // The cast makes unowned deduce the interface type, under which the stores look the object
        // up.
        container.Register<IGameManager>(
            [this, unowned] { return unowned(static_cast<IGameManager*>(&gameManager)); });
        container.Register<IUserStatusSync>(
            [this, unowned] { return unowned(static_cast<IUserStatusSync*>(&sync)); });
        container.Register<GameConstantsManager>(
            [this] { return std::make_shared<GameConstantsManager>(container); });
        container.Register<UserManager>(
            [this] { return std::make_shared<UserManager>(container); });
        container.Register<IslandManager>(
            [this] { return std::make_shared<IslandManager>(container); });
        container.Register<GemProductManager>([] { return std::make_shared<GemProductManager>(); });
    }

    // Guards _network alone; mutable because the const NetworkRequests locks it.
    mutable std::mutex _mutex;
    std::vector<std::string> _network;
};

// A task as the host sends it.
inline Task CompletedTask(int32_t id, bool isGreatBall = false) {
    Task task;
    task.id = id;
    task.title = "task " + std::to_string(id);
    task.isGreatBall = isGreatBall;
    return task;
}

}  // namespace Mirelo::Testing
