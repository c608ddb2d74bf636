/*
 * Runs FakeGameManager in a registered scene against a scripted host and checks what reaches the
 * services, the client and the save files. The fixture puts recording fakes into the container,
 * answers or holds the server requests, and builds the scene when LoadDevScene asks for it. Tests
 * set configure and holdRequests before that call, because the object wakes and starts during it.
 * Calls from the host go through OnHostThread, and frames are then run so that work posted to the
 * main thread gets done.
 */
#include "ui/dev/fake_game_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/startup/game_manager.h"
#include "core/startup/i_audio_bundle_manager.h"
#include "core/startup/i_localization_manager.h"
#include "core/startup/i_scene_manager.h"
#include "core/startup/i_screen_aspect_manager.h"
#include "core/sync/scripted_host_fixture.h"
#include "foundation/save_system/persistence_paths.h"
#include "platform/engine/scene_registry.h"
#include "platform/engine/world.h"
#include "platform/input/touch.h"
#include "platform/json/json.h"
#include "platform/rx/operators/creation.h"
#include "ui/theme/colors.h"

namespace Mirelo::Testing {
namespace {

constexpr const char* kUserFolder = "Mirelo.SaveSystem.UserSaveData";
constexpr const char* kDevScene = "FakeGameManagerDevScene";

// Init is counted when called, and its stream emits and completes as soon as it is subscribed to.
struct FakeAudio : IAudioBundleManager {
    int inits = 0;
    Rx::Observable<Rx::Unit> Init() override {
        ++inits;
        return Rx::Return(Rx::unit);
    }
};
// Records the scene numbers asked for; the returned stream never ends, so a switch stays pending
// for the whole test.
struct FakeScenes : ISceneManager {
    std::vector<int32_t> started;
    Rx::Observable<Rx::Unit> SwitchScene(int32_t scene) override {
        started.push_back(scene);
        return Rx::Never<Rx::Unit>();
    }
};
struct FakeLocalization : ILocalizationManager {
    std::vector<std::string> codes;
    void UpdateCurrentLanguageCode(const std::string& code) override { codes.push_back(code); }
    std::string GetLocalizedString(const std::string& key) override { return key; }
};
struct FakeScreen : IScreenAspectManager {
    int bound = 0;
    void BindCallbacks() override { ++bound; }
    void UnbindCallbacks() override {}
};

// Uses the aliasing constructor with an empty owner, so the pointer has no control block and
// deletes nothing. The value must outlive every copy.
template <class T>
std::shared_ptr<T> Unowned(T* value) {
    return std::shared_ptr<T>(std::shared_ptr<void>(), value);
}

// Only the id and isGreatBall vary; a great ball is worth 2 energy and a plain one 1 in the charge
// test.
std::string TaskJson(int id, bool great) {
    return R"({"id":)" + std::to_string(id) +
           R"(,"title":"t","tagColor":0,"tagTextColor":0,"tagShadowColor":0,"isGreatBall":)" +
           (great ? "true" : "false") +
           R"(,"dueDate":0,"isReminderEnabled":false,"checkListItemCount":0})";
}

// A development scene: its one object holds a FakeGameManager. The host
// holds the server requests while `holdRequests` is set.
class FakeGameManagerTest : public ScriptedHostFixture {
  protected:
    FakeAudio audio;
    FakeScenes scenes;
    FakeLocalization localization;
    FakeScreen screen;
    // Owned by the scene's object and null until the scene is built.
    FakeGameManager* fake = nullptr;
    bool holdRequests = false;
    std::vector<Java::RecordedCall> held;
    // Applied to the fake before it wakes.
    std::function<void(FakeGameManager&)> configure;

    FakeGameManagerTest() {
        container.Register<IAudioBundleManager>(
            [this] { return Unowned<IAudioBundleManager>(&audio); });
        container.Register<ISceneManager>([this] { return Unowned<ISceneManager>(&scenes); });
        container.Register<ILocalizationManager>(
            [this] { return Unowned<ILocalizationManager>(&localization); });
        container.Register<IScreenAspectManager>(
            [this] { return Unowned<IScreenAspectManager>(&screen); });
        // The loaded object is asked for at lookup time, since none exists yet when the fixture is
        // constructed.
        container.Register<IGameManager>(
            [] { return Unowned<IGameManager>(GameManager::LoadedGameManager()); });
        bridge->Respond([this](const Java::RecordedCall& call) -> std::optional<Java::Value> {
            // A text lookup gets its own key back as the text.
            if (call.method == "getText") return Java::Value(call.args.at(0).Get<std::string>());
            if (call.method != "sendRequest") return std::nullopt;
            if (holdRequests)
                held.push_back(call);
            else
                Answer(call);
            return std::nullopt;
        });
        Engine::SceneRegistry::Register(kDevScene, [this](Engine::Scene& scene) {
            Engine::GameObject& object = scene.CreateGameObject("FakeGameManager");
            // Adding the component to an inactive object delays Awake until SetActive(true), which
            // leaves room for configure to change the settings that Start reads.
            object.SetActive(false);
            fake = &object.AddComponent<FakeGameManager>(container);
            if (configure) configure(*fake);
            object.SetActive(true);
        });
    }
    ~FakeGameManagerTest() override {
        // Cleared first, because answering a held call can trigger further requests: they must be
        // answered at once and not be appended to held while the loop walks it.
        holdRequests = false;
        for (const auto& call : held)
            Answer(call);
        held.clear();
        // Forty frames of 0.05 make 2 seconds of engine time for the answered work to finish.
        for (int i = 0; i < 40; ++i)
            Frame(0.05);
        // The scene goes while the fakes it points to are still alive, and the extra frames let
        // the asynchronous unload complete.
        Engine::World::Current().UnloadSceneAsync(kDevScene);
        Frames(2);
        // The registered builder captures this, so it must not stay behind after the fixture.
        Engine::SceneRegistry::Unregister(kDevScene);
        Colors::SetInstance(nullptr);
    }

    // The arguments are the request id, its kind and the payload. Kinds other than NETWORK get no
    // response; the id is handed back so that the client can match the answer to its request.
    void Answer(const Java::RecordedCall& call) {
        if (call.args.at(1).Get<std::string>() != "NETWORK") return;
        const std::string payload = call.args.at(2).Get<std::string>();
        api.Call<void>("receiveResponse", call.args.at(0).Get<std::string>(),
                       server.HandleNetworkPayload(std::string_view(payload)));
    }

    // Loads the scene; the fake starts at the next frame.
    void LoadDevScene() {
        Engine::World::Current().LoadSceneAsync(kDevScene);
        Frames(3);
        ASSERT_NE(fake, nullptr);
    }

    // Relies on the event replaying its current value during Subscribe; otherwise the
    // default-constructed info would be returned.
    Bridge::Client::DeviceInfo LatestDeviceInfo() {
        Bridge::Client::DeviceInfo latest;
        client().SetDeviceInfoEvent().Subscribe(
            [&](const Bridge::Client::DeviceInfo& info) { latest = info; });
        return latest;
    }
};

TEST_F(FakeGameManagerTest, FeedsTheClientItsOwnDeviceMetricsAndStartsTheServices) {
    auto palette = Colors::FromJson("{}");
    // The three metrics differ from each other and from their defaults, so a swapped or skipped
    // field shows up.
    configure = [&](FakeGameManager& f) {
        f.scaleFactor = 2;
        f.screenTopPadding = 20;
        f.scrennBottomPadding = 30;
        f.FPS = 90;
        f.colors = palette;
    };
    LoadDevScene();
    const Bridge::Client::DeviceInfo info = LatestDeviceInfo();
    EXPECT_EQ(info.scaleFactor, 2);
    EXPECT_EQ(info.topPadding, 20);
    EXPECT_EQ(info.bottomPadding, 30);
    EXPECT_EQ(info.storeType, Bridge::Client::StoreType{});
    EXPECT_EQ(runtime.loop().targetFrameRate(), 90);
    // Compares addresses: the configured palette itself has to become the instance, not an equal
    // copy.
    EXPECT_EQ(Colors::instance(), palette.get());
    EXPECT_EQ(screen.bound, 1);
    EXPECT_EQ(audio.inits, 1);
    EXPECT_FALSE(fake->IsTutorialMode());
}

TEST_F(FakeGameManagerTest, ADevelopmentSceneSavesUnderTheDevicePathAndChargesByTheLocalRate) {
    const std::string elsewhere = runtime.application().temporaryCachePath() + "/elsewhere";
    // Starts from a wrong path, so the test passes only if Awake replaces it before the stores
    // write.
    SaveSystem::PersistencePaths::SetPersistentDataPath(elsewhere);
    holdRequests = true;  // the server has not answered when the tasks arrive
    LoadDevScene();
    Frames(10);
    EXPECT_EQ(Get<GameConstantsManager>().EnergyPerKey(), 5);

    // 2 + 1 + 1 + 2 energy at 5 per key.
    const std::string tasks = "[" + TaskJson(1, true) + "," + TaskJson(2, false) + "," +
                              TaskJson(3, false) + "," + TaskJson(4, true) + "]";
    OnHostThread([&] { api.Call<void>("convertToEnergy", tasks); });
    Frames(10);

    ASSERT_TRUE(SaveExists(kUserFolder, kUserId));
    EXPECT_FALSE(std::filesystem::exists(elsewhere + "/" + kUserFolder));
    Json::Value saved = Json::Parse(*Engine::ReadFileText(SavePath(kUserFolder, kUserId)));
    // The 6 energy give one key for 5 and leave 1. The fallback of -1 makes an absent field fail.
    EXPECT_EQ(saved.value("keysLeft", -1), 1);
    EXPECT_EQ(saved.value("energy", -1), 1);
    EXPECT_EQ(SaveSystem::PersistencePaths::PersistentDataPath(),
              runtime.application().persistentDataPath());
}

TEST_F(FakeGameManagerTest, TheContainerHandsOutWhicheverStartUpObjectIsLoaded) {
    LoadDevScene();
    // A fresh container with the registrations of SetUp, not the fixture's own one for
    // IGameManager.
    DIContainer table;
    table.SetUp();
    EXPECT_EQ(table.GetObject<IGameManager>(), static_cast<IGameManager*>(fake));

    // The module's own start-up object wins over the stand-in.
    Engine::GameObject& object = Engine::World::Current().CreateGameObject("GameManager");
    object.SetActive(false);
    GameManager& real = object.AddComponent<GameManager>(container);
    object.SetActive(true);
    // The lookup is made in a second container, so it cannot depend on what the first one already
    // resolved.
    DIContainer later;
    later.SetUp();
    EXPECT_EQ(later.GetObject<IGameManager>(), static_cast<IGameManager*>(&real));
    Engine::World::Current().DestroyImmediate(&object);
}

TEST_F(FakeGameManagerTest, PassesLanguageCodesOnAndChargesEveryArrival) {
    LoadDevScene();
    // Lets the start-up work settle before charges are counted.
    Frames(10);
    int charges = 0;
    auto counted = Get<UserManager>().energyDidCharge().Subscribe([&](int) { ++charges; });
    OnHostThread([&] {
        api.Call<void>("setLanguageCode", std::string(""));
        api.Call<void>("setLanguageCode", std::string("ja"));
        api.Call<void>("convertToEnergy", std::string("[]"));
        api.Call<void>("convertToEnergy", "[" + TaskJson(1, false) + "]");
    });
    Frames(10);
    // The client replays its current code first; the empty one is skipped.
    EXPECT_EQ(localization.codes, (std::vector<std::string>{"en", "ja"}));
    // One charge comes from the empty list and one from the single task.
    EXPECT_EQ(charges, 2) << "an empty list charges too";
    counted.Dispose();
}

TEST_F(FakeGameManagerTest, KeyASwitchesToTheIsland) {
    LoadDevScene();
    EXPECT_TRUE(scenes.started.empty());
    Input::Touch::Current().source().PushKeyDown('a');
    // The second frame shows that one press does not switch twice.
    Frames(2);
    EXPECT_EQ(scenes.started, std::vector<int32_t>{1});
    // The first switch is still pending here, and a direct call starts another all the same.
    fake->SwitchToIsland();
    EXPECT_EQ(scenes.started, (std::vector<int32_t>{1, 1}));
}

}  // namespace
}  // namespace Mirelo::Testing
