// Start-up with the game audio registered as the module registers it: the
// general and home sets are loaded when the host hears that the module is
// ready, and start-up no longer warns that the audio is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/audio/audio_bundle_manager.h"
#include "core/startup/game_manager.h"
#include "core/sync/scripted_host_fixture.h"
#include "platform/assets/catalog.h"
#include "platform/engine/world.h"

namespace Mirelo::Testing {
namespace {

namespace fs = std::filesystem;

fs::path ShippedContent() {
    if (const char* source = std::getenv("MIRELO_SOURCE_DIR")) return fs::path(source) / "content";
    for (fs::path at = fs::current_path(); !at.empty(); at = at.parent_path()) {
        if (fs::exists(at / "content/general/audio_sets/index.json")) return at / "content";
        if (at == at.parent_path()) break;
    }
    return "content";
}

struct AudioStartUpTest : ScriptedHostFixture {
    // Null until the test adds the component. The factory below and the destructor both read it
    // when they run.
    GameManager* gameManager = nullptr;

    AudioStartUpTest() {
        Assets::Catalog::Current().SetRoot(ShippedContent());
        AudioBundleManager::Register(container);
        // Hands out the component without owning it, since it belongs to its game object. The
        // pointer is read when the factory runs, so this can be registered before the component
        // exists, but resolving it that early would give null.
        container.Register<IGameManager>(
            [this] { return std::shared_ptr<IGameManager>(std::shared_ptr<void>(), gameManager); });
    }
    // Runs 40 frames of 0.05, two seconds of game time, so that work still under way can finish
    // before the object is destroyed.
    ~AudioStartUpTest() override {
        for (int i = 0; i < 40; ++i)
            Frame(0.05);
        if (gameManager) Engine::World::Current().DestroyImmediate(&gameManager->gameObject());
    }
};

TEST_F(AudioStartUpTest, TheFirstSetsAreLoadedBeforeTheHostHearsTheModuleIsReady) {
    bool loadedWhenReady = false;
    // The sets are checked inside the call itself; a check after the loop could not tell sets that
    // arrived later from sets that were there in time.
    onHostCall = [this, &loadedWhenReady](const Java::RecordedCall& call) {
        if (call.method != "onReady") return;
        auto& audio = Get<AudioBundleManager>();
        loadedWhenReady = audio.generalAudioSets() && audio.homeAudioSets();
    };
    GoOffline();
    Engine::GameObject& object = Engine::World::Current().CreateGameObject("GameManager");
    gameManager = &object.AddComponent<GameManager>(container);
    // Stops at the first "onReady" or after 400 rounds, so a start-up that hangs fails the count
    // below instead of blocking the run.
    for (int i = 0; i < 400 && !bridge->Count("onReady"); ++i)
        Frames(1);

    ASSERT_EQ(bridge->Count("onReady"), 1u);
    EXPECT_TRUE(loadedWhenReady);
    EXPECT_FALSE(log.Contains("AudioBundleManager")) << "no warning that the audio is missing";
}

}  // namespace
}  // namespace Mirelo::Testing
