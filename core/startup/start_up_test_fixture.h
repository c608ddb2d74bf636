// Test fixture of start-up: the scripted host of core/sync with the services
// above core that the start-up object reaches through core/startup's
// interfaces played by small fakes (tutorial engine, scene switching,
// localization, screen metrics), and the game audio either faked or the real
// AudioBundleManager over a content folder. The start-up object is made on a
// scene object of the fixture's world and handed out as IGameManager.
// Shared by the start-up tests and the start-up benchmark.
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/audio/audio_bundle_manager.h"
#include "core/startup/game_manager.h"
#include "core/startup/i_audio_bundle_manager.h"
#include "core/startup/i_localization_manager.h"
#include "core/startup/i_palette_asset.h"
#include "core/startup/i_scene_manager.h"
#include "core/startup/i_screen_aspect_manager.h"
#include "core/startup/i_shader_variant_collection.h"
#include "core/startup/i_tutorial_manager.h"
#include "core/sync/scripted_host_fixture.h"
#include "platform/assets/catalog.h"
#include "platform/async/task.h"
#include "platform/engine/runtime.h"
#include "platform/engine/world.h"
#include "platform/rx/subject.h"

namespace Mirelo::Testing {

struct FakeTutorial : ITutorialManager {
    struct Call {
        std::string name;
        bool isFinished;
        bool onMainThread;
    };
    bool finished = false;
    bool failReset = false;
    int resets = 0;
    std::vector<Call> calls;

    std::string FirstHomeTutorialName() const override { return "Tutorial_1"; }
    Async::Task<bool> IsFirstHomeTutorialFinished() override {
        return Async::Task<bool>::FromResult(finished);
    }
    Async::Task<> SetScriptIsFinished(const std::string& name, bool isFinished) override {
        calls.push_back({name, isFinished, Engine::Runtime::Current().loop().IsMainThread()});
        if (name == "Tutorial_1") finished = isFinished;
        return Async::Task<>::CompletedTask();
    }
    Async::Task<> Reset() override {
        ++resets;
        if (failReset)
            return Async::Task<>::FromException(
                std::make_exception_ptr(std::runtime_error("reset failed")));
        return Async::Task<>::CompletedTask();
    }
};

struct FakeAudio : IAudioBundleManager {
    enum class Mode { Done, Pending, Fail } mode = Mode::Done;
    Rx::Subject<Rx::Unit> pending;
    Rx::Observable<Rx::Unit> Init() override {
        if (mode == Mode::Fail) return Rx::Throw<Rx::Unit>(std::runtime_error("no audio sets"));
        if (mode == Mode::Pending) return pending;
        return Rx::Return(Rx::unit);
    }
};

struct FakeScenes : ISceneManager {
    std::vector<int32_t> started;
    Rx::Observable<Rx::Unit> SwitchScene(int32_t scene) override {
        started.push_back(scene);
        return Rx::Never<Rx::Unit>();  // a switch that takes its time
    }
};

struct FakeLocalization : ILocalizationManager {
    std::vector<std::string> codes;
    void UpdateCurrentLanguageCode(const std::string& code) override { codes.push_back(code); }
    std::string GetLocalizedString(const std::string& key) override { return "loc:" + key; }
};

struct FakeScreen : IScreenAspectManager {
    int bound = 0, unbound = 0;
    void BindCallbacks() override { ++bound; }
    void UnbindCallbacks() override { ++unbound; }
};

template <class T>
std::shared_ptr<T> Unowned(T* value) {
    return std::shared_ptr<T>(std::shared_ptr<void>(), value);
}

struct StartUpFixture : ScriptedHostFixture {
    static constexpr const char* kUserFolder = "Mirelo.SaveSystem.UserSaveData";
    static constexpr const char* kIslandFolder = "Mirelo.SaveSystem.IslandSaveData";
    static constexpr const char* kConstantsFolder = "Mirelo.SaveSystem.GameConstantsSaveData";
    static constexpr const char* kPricesFolder = "Mirelo.SaveSystem.GemProductSaveData";

    FakeTutorial tutorial;
    FakeAudio audio;
    FakeScenes scenes;
    FakeLocalization localization;
    FakeScreen screen;
    GameManager* gameManager = nullptr;

    // With `audioContent`, the game audio is the real manager loading its sets
    // from that content folder; without, `audio` stands in for it.
    explicit StartUpFixture(std::optional<std::string> audioContent = std::nullopt) {
        container.Register<ITutorialManager>(
            [this] { return Unowned<ITutorialManager>(&tutorial); });
        if (audioContent) {
            Assets::Catalog::Current().SetRoot(*audioContent);
            AudioBundleManager::Register(container);
        } else {
            container.Register<IAudioBundleManager>(
                [this] { return Unowned<IAudioBundleManager>(&audio); });
        }
        container.Register<ISceneManager>([this] { return Unowned<ISceneManager>(&scenes); });
        container.Register<ILocalizationManager>(
            [this] { return Unowned<ILocalizationManager>(&localization); });
        container.Register<IScreenAspectManager>(
            [this] { return Unowned<IScreenAspectManager>(&screen); });
        container.Register<IGameManager>([this] { return Unowned<IGameManager>(gameManager); });
    }
    ~StartUpFixture() override {
        // The container hands the object out as IGameManager: it goes only
        // once nothing is left running that may ask it.
        for (int i = 0; i < 40; ++i)
            Frame(0.05);
        if (gameManager) Engine::World::Current().DestroyImmediate(&gameManager->gameObject());
    }

    // Wakes the start-up object; its start runs at the next frame.
    GameManager& Wake() {
        Engine::GameObject& object = Engine::World::Current().CreateGameObject("GameManager");
        gameManager = &object.AddComponent<GameManager>(container);
        return *gameManager;
    }
    // Wakes and starts it, and runs frames until the host has heard it is
    // ready; the number of frames run.
    int RunUntilReady(int maxFrames = 400) {
        int frames = 0;
        for (; frames < maxFrames && !bridge->Count("onReady"); ++frames)
            Frames(1);
        return frames;
    }
    GameManager& StartUp(int maxFrames = 400) {
        Wake();
        RunUntilReady(maxFrames);
        return *gameManager;
    }

    std::string LastActiveVersion() { return Get<PlayerPrefsManager>().LastActiveVersion(); }
    // Local records of the four stores: 6 energy per key, a user with 7
    // gems on island 1, island 1 with inhabitant 5 visible, one price.
    void WriteLocalState() {
        WriteSave(kConstantsFolder, 0, R"({"waterEnergyPerKey":6,"chestWithKeyInterval":60})");
        WriteSave(kUserFolder, kUserId,
                  R"({"userId":42,"gemAmount":7,"unlockedIslandIds":[1],
                      "unlockedIslandCreatedTime":[1],"currentIslandId":1,"lastSyncAt":1})");
        WriteSave(kIslandFolder, 1, R"({"islandId":1,"visibleCharacterGids":[5]})");
        WriteSave(kPricesFolder, 0,
                  R"({"islandProducts":[{"islandId":3,"productId":8,"price":50}]})");
    }
};

}  // namespace Mirelo::Testing
